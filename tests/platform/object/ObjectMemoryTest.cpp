#include "platform/object/ObjectMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Platform;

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

struct Slot {
    unsigned char* p;
    std::size_t size;
    unsigned char fill;
};

bool Intact(const Slot& s) {
    for (std::size_t i = 0; i < s.size; ++i) {
        if (s.p[i] != s.fill)
            return false;
    }
    return true;
}

// Several size classes, each over several blocks, freed and taken again in between:
// no slot overlaps another live one, and every slot keeps what was written to it.
TEST(ObjectMemoryTest, SlotsNeverOverlapAcrossClassesAndBlocks) {
    std::mt19937 random(7);
    std::vector<Slot> live;
    unsigned char fill = 1;
    auto take = [&](std::size_t size) {
        auto* p = static_cast<unsigned char*>(ObjectMemory::Allocate(size));
        std::memset(p, fill, size);
        live.push_back({p, size, fill});
        fill = static_cast<unsigned char>(fill % 250 + 1);
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) {
            for (std::size_t size : {24u, 48u, 64u, 112u, 200u, 256u, 512u, 700u})
                take(size);
        }
        for (const Slot& s : live)
            ASSERT_TRUE(Intact(s)) << "a slot of " << s.size << " bytes was overwritten";
        std::shuffle(live.begin(), live.end(), random);
        const std::size_t keep = live.size() / 3;
        for (std::size_t i = keep; i < live.size(); ++i)
            ObjectMemory::Free(live[i].p, live[i].size);
        live.resize(keep);
    }
    for (const Slot& s : live) {
        EXPECT_TRUE(Intact(s));
        ObjectMemory::Free(s.p, s.size);
    }
    ObjectMemory::Free(nullptr, 64);
}

// What was freed in any order is handed out again lowest address first, so a tree made
// into freed memory lies in the order it is made.
TEST(ObjectMemoryTest, FreedSlotsAreTakenAgainLowestFirst) {
    if (!kPooled)
        GTEST_SKIP() << "objects come from the global heap under AddressSanitizer";
    constexpr std::size_t kSize = 176;
    std::vector<void*> first;
    for (int i = 0; i < 600; ++i)  // more than one block holds
        first.push_back(ObjectMemory::Allocate(kSize));
    std::vector<void*> shuffled = first;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (void* p : shuffled)
        ObjectMemory::Free(p, kSize);

    std::vector<void*> again;
    for (std::size_t i = 0; i < first.size(); ++i)
        again.push_back(ObjectMemory::Allocate(kSize));
    std::vector<void*> sorted = again;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Within each block the addresses ascend, and a block is left only once it is full:
    // the only steps down are into the next block (600 slots of 192 bytes fill two or
    // three, and earlier tests may have left others partly used).
    std::size_t descents = 0;
    for (std::size_t i = 1; i < again.size(); ++i) {
        if (std::less<void*>()(again[i], again[i - 1]))
            ++descents;
    }
    EXPECT_LE(descents, 4u) << "slots were handed out out of order";
    for (void* p : again)
        ObjectMemory::Free(p, kSize);
}

}  // namespace
