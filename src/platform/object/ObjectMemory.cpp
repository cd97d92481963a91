#include "platform/object/ObjectMemory.h"

#include <cstdint>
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
// Blocks are aligned to their size, so a slot finds its block from its address alone.
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
constexpr std::align_val_t kBlockAlign{kBlockBytes};
constexpr std::size_t kMaxSlots = kBlockBytes / kGranule;
constexpr std::size_t kWords = kMaxSlots / 64;

// A block's free slots are bits in its header, and a slot is always taken from the
// lowest free one. A free list handed slots out in the reverse order they were freed,
// which after a tree or two was destroyed meant no order at all: copying a large template
// then missed the cache at every object, its token and each component, and reading the
// next free slot's link was itself a miss. Lowest-first, a tree copied into freed memory
// lies in ascending addresses in the order it is built, and walks of the tree (waking,
// starting, the passes, tearing down) read memory front to back.
struct Block {
    Block* previous;     // every block stays reachable from the pools (leak checkers)
    Block* nextPartial;  // in its class's list of blocks with free slots
    bool partial;        // listed in its class's partial blocks
    // Kept here while another block of the class is the current one.
    std::uint32_t freeCount;
    std::uint32_t firstWord;  // no free slot below this word of `free`
    std::uint64_t free[kWords];
};

// Slots start on a cache line, so the 64-byte class (most components) has one line each.
constexpr std::size_t kBlockHeader = (sizeof(Block) + kLine - 1) / kLine * kLine;

// The block slots are taken from keeps its free bits here, beside the other classes'.
// In the blocks' own headers, which their alignment puts in one cache set, the headers
// a copy takes from at every step (an object's, its token's, each component's) pushed
// each other out.
struct SizeClass {
    Block* current;
    Block* partial;  // other blocks with free slots, the latest to get one first
    std::uint32_t freeCount;
    std::uint32_t firstWord;
    std::uint64_t free[kWords];
};

struct Pools {
    SizeClass classes[kClassCount];
    Block* newestBlock;
};

// Constant-initialised and trivially destructible: usable from any static's
// constructor or destructor.
constinit Pools gPools{};

constexpr std::size_t ClassOf(std::size_t size) {
    if (size <= kSmall)
        return size == 0 ? 0 : (size - 1) / kGranule;
    return kSmall / kGranule + (size - kSmall - 1) / kLine;
}

constexpr std::size_t SlotSize(std::size_t sizeClass) {
    constexpr std::size_t kSmallClasses = kSmall / kGranule;
    if (sizeClass < kSmallClasses)
        return (sizeClass + 1) * kGranule;
    return kSmall + (sizeClass - kSmallClasses + 1) * kLine;
}

// A slot's index from its offset in the block by a multiplication: the offset is an
// exact multiple of the slot size below 2^16, so the rounded-up reciprocal is exact.
struct Reciprocals {
    std::uint64_t of[kClassCount];
};
constexpr Reciprocals kReciprocals = [] {
    Reciprocals r{};
    for (std::size_t c = 0; c < kClassCount; ++c)
        r.of[c] = ((std::uint64_t{1} << 32) + SlotSize(c) - 1) / SlotSize(c);
    return r;
}();
static_assert(kBlockBytes <= (std::size_t{1} << 16));

std::byte* Slots(Block* block) {
    return reinterpret_cast<std::byte*>(block) + kBlockHeader;
}

// The current block is full: it keeps its (empty) free bits itself again, and the next
// block with free slots, or a new one, becomes current.
void NextBlock(SizeClass& sc, std::size_t sizeClass) {
    if (Block* full = sc.current) {
        full->freeCount = 0;
        full->firstWord = 0;
        for (std::uint64_t& w : full->free)
            w = 0;
    }
    if (Block* block = sc.partial) {
        sc.partial = block->nextPartial;
        block->nextPartial = nullptr;
        block->partial = false;
        sc.current = block;
        sc.freeCount = block->freeCount;
        sc.firstWord = block->firstWord;
        for (std::size_t w = 0; w < kWords; ++w)
            sc.free[w] = block->free[w];
        return;
    }
    auto* block = static_cast<Block*>(::operator new(kBlockBytes, kBlockAlign));
    block->previous = gPools.newestBlock;
    gPools.newestBlock = block;
    block->nextPartial = nullptr;
    block->partial = false;
    const std::size_t slots = (kBlockBytes - kBlockHeader) / SlotSize(sizeClass);
    sc.current = block;
    sc.freeCount = static_cast<std::uint32_t>(slots);
    sc.firstWord = 0;
    for (std::size_t w = 0; w < kWords; ++w) {
        const std::size_t first = w * 64;
        if (first + 64 <= slots)
            sc.free[w] = ~std::uint64_t{0};
        else if (first < slots)
            sc.free[w] = (std::uint64_t{1} << (slots - first)) - 1;
        else
            sc.free[w] = 0;
    }
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size > kMaxPooledSize)
        return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& sc = gPools.classes[sizeClass];
    if (sc.freeCount == 0)
        NextBlock(sc, sizeClass);
    std::uint32_t w = sc.firstWord;
    while (sc.free[w] == 0)
        ++w;
    const std::uint64_t bits = sc.free[w];
    sc.free[w] = bits & (bits - 1);
    sc.firstWord = w;
    --sc.freeCount;
    const std::size_t index = std::size_t{w} * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
    return Slots(sc.current) + index * SlotSize(sizeClass);
}

void Free(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (!kPooled || size > kMaxPooledSize) {
        ::operator delete(p);  // unsized: clang enables sized deallocation only on request
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& sc = gPools.classes[sizeClass];
    auto* block =
        reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
    const auto offset = static_cast<std::uint64_t>(static_cast<std::byte*>(p) - Slots(block));
    const auto index = static_cast<std::uint32_t>((offset * kReciprocals.of[sizeClass]) >> 32);
    const std::uint32_t w = index / 64;
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if (block == sc.current) {
        sc.free[w] |= bit;
        sc.firstWord = w < sc.firstWord ? w : sc.firstWord;
        ++sc.freeCount;
        return;
    }
    block->free[w] |= bit;
    block->firstWord = w < block->firstWord ? w : block->firstWord;
    ++block->freeCount;
    if (!block->partial) {
        block->partial = true;
        block->nextPartial = sc.partial;
        sc.partial = block;
    }
}

}  // namespace Platform::ObjectMemory
