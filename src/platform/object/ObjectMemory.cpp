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
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
constexpr std::size_t kWords = kBlockBytes / kGranule / 64;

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

// The block a class takes slots from, with its free bits (one a slot, set when free).
// They are kept here, beside the other classes', rather than in the block's header:
// blocks are aligned to their size, which puts every header in one cache set, and the
// headers a copy takes from at every step (an object's, its token's, each component's)
// pushed each other out.
struct SizeClass {
    std::byte* slots;         // of the current block; null before the first
    void* partial;            // other blocks with free slots, the latest to get one first
    std::uint32_t firstWord;  // no free slot below this word of `free`
    std::uint64_t free[kWords];
};

constinit SizeClass gClasses[kClassCount]{};

// Blocks are aligned to their size, so a slot finds its block from its address alone.
constexpr std::align_val_t kBlockAlign{kBlockBytes};

// A block's free slots are bits, and a slot is always taken from the lowest free one. A
// free list handed slots out in the reverse order they were freed, which after a tree or
// two was destroyed meant no order at all: copying a large template then missed the cache
// at every object, its token and each component, and reading the next free slot's link
// was itself a miss. Lowest-first, a tree copied into freed memory lies in ascending
// addresses in the order it is built, and walks of the tree (waking, starting, the
// passes, tearing down) read memory front to back.
struct Block {
    Block* previous;     // every block stays reachable from the pools (leak checkers)
    Block* nextPartial;  // in its class's list of blocks with free slots
    bool partial;        // listed there
    // Kept here while another block of the class is the current one.
    std::uint32_t firstWord;
    std::uint64_t free[kWords];
};

// Slots start on a cache line, so the 64-byte class (most components) has one line each.
constexpr std::size_t kBlockHeader = (sizeof(Block) + kLine - 1) / kLine * kLine;

// Constant-initialised and trivially destructible: usable from any static's
// constructor or destructor.
constinit Block* gNewestBlock = nullptr;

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

Block* BlockOf(const void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

// The current block is full: it keeps its (empty) free bits itself again, and the next
// block with free slots, or a new one, becomes current.
void NextBlock(SizeClass& sc, std::size_t sizeClass) {
    if (sc.slots) {
        Block* full = BlockOf(sc.slots);
        full->firstWord = 0;
        for (std::uint64_t& w : full->free)
            w = 0;
    }
    if (auto* block = static_cast<Block*>(sc.partial)) {
        sc.partial = block->nextPartial;
        block->nextPartial = nullptr;
        block->partial = false;
        sc.slots = Slots(block);
        sc.firstWord = block->firstWord;
        for (std::size_t w = 0; w < kWords; ++w)
            sc.free[w] = block->free[w];
        return;
    }
    auto* block = static_cast<Block*>(::operator new(kBlockBytes, kBlockAlign));
    block->previous = gNewestBlock;
    gNewestBlock = block;
    block->nextPartial = nullptr;
    block->partial = false;
    const std::size_t slots = (kBlockBytes - kBlockHeader) / SlotSize(sizeClass);
    sc.slots = Slots(block);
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

// The current block's word at firstWord is used up: moves on, to the next word with a
// free slot, the next block with one, or a new block.
[[gnu::noinline]] void* AllocateSlow(std::size_t sizeClass) {
    SizeClass& sc = gClasses[sizeClass];
    std::uint32_t w = sc.firstWord;
    while (w < kWords && sc.free[w] == 0)
        ++w;
    if (w == kWords) {
        NextBlock(sc, sizeClass);
        w = sc.firstWord;
        while (sc.free[w] == 0)
            ++w;
    }
    sc.firstWord = w;
    const std::uint64_t bits = sc.free[w];
    sc.free[w] = bits & (bits - 1);
    const std::size_t index = std::size_t{w} * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
    return sc.slots + index * SlotSize(sizeClass);
}

}  // namespace

// The lowest free slot of the class's current block.
void* Allocate(std::size_t size) {
    if (!kPooled || size > kMaxPooledSize)
        return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& sc = gClasses[sizeClass];
    const std::uint32_t w = sc.firstWord;
    const std::uint64_t bits = sc.free[w];
    if (bits == 0) [[unlikely]]
        return AllocateSlow(sizeClass);
    sc.free[w] = bits & (bits - 1);
    const std::size_t index = std::size_t{w} * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
    return sc.slots + index * SlotSize(sizeClass);
}

void Free(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (!kPooled || size > kMaxPooledSize) {
        ::operator delete(p);  // unsized: clang enables sized deallocation only on request
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& sc = gClasses[sizeClass];
    Block* block = BlockOf(p);
    const auto offset = static_cast<std::uint64_t>(static_cast<std::byte*>(p) - Slots(block));
    const auto index = static_cast<std::uint32_t>((offset * kReciprocals.of[sizeClass]) >> 32);
    const std::uint32_t w = index / 64;
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if (sc.slots == Slots(block)) {
        sc.free[w] |= bit;
        sc.firstWord = w < sc.firstWord ? w : sc.firstWord;
        return;
    }
    block->free[w] |= bit;
    block->firstWord = w < block->firstWord ? w : block->firstWord;
    if (!block->partial) {
        block->partial = true;
        block->nextPartial = static_cast<Block*>(sc.partial);
        sc.partial = block;
    }
}

}  // namespace Platform::ObjectMemory
