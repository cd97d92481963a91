#pragma once
// The engine's one seeded source of uniform random numbers; tests fix the seed.

#include <cstdint>
#include <random>

namespace Platform {

class Random {
public:
    explicit Random(std::uint32_t seed = std::random_device{}()) : _gen(seed) {}
    void Seed(std::uint32_t seed) { _gen.seed(seed); }
    // Uniform in [min, max], both ends included.
    float Range(float min, float max) {
        if (max < min)
            std::swap(min, max);
        return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(_gen);
    }
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min)
            return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(_gen);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 _gen;
};

}  // namespace Platform
