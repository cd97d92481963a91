#include "platform/object/ObjectMemory.h"

#include <new>

namespace Platform::ObjectMemory {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Up to kSmall bytes in 16-byte steps (components), above in whole cache lines, so a
// scene object's first two lines are the two its walks read.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kSmall = 128;
constexpr std::size_t kLine = 64;
constexpr std::size_t kClassCount = kSmall / kGranule + (kMaxPooledSize - kSmall) / kLine;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
// The block header keeps the chain of blocks; slots start one cache line in, so the
// 64-byte class (most components) has one line a component.
constexpr std::size_t kBlockHeader = 64;
constexpr std::align_val_t kBlockAlign{64};

struct FreeSlot {
    FreeSlot* next;
};

struct Block {
    Block* previous;  // every block stays reachable from the pools (leak checkers)
};

struct SizeClass {
    FreeSlot* free;
    std::byte* bump;  // the unused tail of the newest block of this class
    std::byte* bumpEnd;
};

struct Pools {
    SizeClass classes[kClassCount];
    Block* newestBlock;
};

// Constant-initialised and trivially destructible: usable from any static's
// constructor or destructor.
constinit Pools gPools{};

std::size_t ClassOf(std::size_t size) {
    if (size <= kSmall)
        return size == 0 ? 0 : (size - 1) / kGranule;
    return kSmall / kGranule + (size - kSmall - 1) / kLine;
}

std::size_t SlotSize(std::size_t sizeClass) {
    constexpr std::size_t kSmallClasses = kSmall / kGranule;
    if (sizeClass < kSmallClasses)
        return (sizeClass + 1) * kGranule;
    return kSmall + (sizeClass - kSmallClasses + 1) * kLine;
}

void* Refill(SizeClass& sc, std::size_t slotSize) {
    auto* raw = static_cast<std::byte*>(::operator new(kBlockBytes, kBlockAlign));
    auto* block = reinterpret_cast<Block*>(raw);
    block->previous = gPools.newestBlock;
    gPools.newestBlock = block;
    sc.bump = raw + kBlockHeader;
    sc.bumpEnd = raw + kBlockHeader + ((kBlockBytes - kBlockHeader) / slotSize) * slotSize;
    std::byte* slot = sc.bump;
    sc.bump += slotSize;
    return slot;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size > kMaxPooledSize)
        return ::operator new(size);
    SizeClass& sc = gPools.classes[ClassOf(size)];
    if (FreeSlot* slot = sc.free) {
        sc.free = slot->next;
        return slot;
    }
    const std::size_t slotSize = SlotSize(ClassOf(size));
    if (sc.bump != sc.bumpEnd) {
        std::byte* slot = sc.bump;
        sc.bump += slotSize;
        return slot;
    }
    return Refill(sc, slotSize);
}

void Free(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (!kPooled || size > kMaxPooledSize) {
        ::operator delete(p);  // unsized: clang enables sized deallocation only on request
        return;
    }
    SizeClass& sc = gPools.classes[ClassOf(size)];
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = sc.free;
    sc.free = slot;
}

}  // namespace Platform::ObjectMemory
