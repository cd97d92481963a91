#pragma once
// Arithmetic on stored amounts and counters. A save can hold any 32-bit number (a damaged
// file, a hand edit, years of play), so a sum that does not fit stops at the nearest end of
// the range instead of wrapping to the other sign and being saved that way.

#include <limits>

namespace Tessel::Modules::Shared {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

constexpr int SaturatingSubtract(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace Tessel::Modules::Shared
