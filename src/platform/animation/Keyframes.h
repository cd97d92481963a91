#pragma once
// Keyframes: the data behind every curve the animation system evaluates, the
// `AnimationCurve` tuning field and each track of a clip. A set holds keys of one to
// three components (a float, or a position, Euler rotation or scale), in strictly
// ascending time, and one way of joining them:
//
//   constant  each key's value holds until the next key
//   linear    straight lines between keys
//   cubic     cubic Hermite segments through the keys, shaped by each key's slopes
//             (in and out, in units per second); a slope not given is smooth: the
//             slope between the neighbours, flat at the first and last key and at a
//             key above or below both neighbours, so a curve never overshoots a peak
//
// Before the first key a set reads the first value, after the last the last value.
// Keys are immutable once read: evaluation is a search and one segment, no allocation.
//
// Content writes keys as arrays: [time, value], [time, value, slope] (the same slope on
// both sides) or [time, value, inSlope, outSlope], a value and a slope being a number
// or, for several components, an array of that many numbers.

#include <cstddef>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace Platform {

enum class Interpolation { Constant, Linear, Cubic };

class Keyframes {
public:
    static constexpr int kMaxComponents = 3;

    Keyframes() = default;
    explicit Keyframes(int components, Interpolation interpolation = Interpolation::Cubic);

    int Components() const { return _components; }
    Interpolation GetInterpolation() const { return _interpolation; }
    std::size_t Count() const { return _times.size(); }
    bool Empty() const { return _times.empty(); }
    float Time(std::size_t key) const { return _times[key]; }
    const float* Value(std::size_t key) const { return &_data[key * Stride()]; }
    const float* InSlope(std::size_t key) const { return Value(key) + _components; }
    const float* OutSlope(std::size_t key) const { return Value(key) + 2 * _components; }
    float FirstTime() const { return _times.empty() ? 0.0f : _times.front(); }
    float LastTime() const { return _times.empty() ? 0.0f : _times.back(); }

    // Keys built in code. Each is appended after the last; null slopes are smooth.
    // False, and nothing changes, for a key not after the last one or not finite.
    bool Append(float time, const float* value, const float* inSlope = nullptr,
                const float* outSlope = nullptr);

    // Writes Components() floats; an empty set reads 0.
    void Evaluate(float time, float* out) const;

    // Reads a "keys" array at the context's path; keys out of order, of the wrong size
    // or not finite are errors at their own path. `out` keeps its components and
    // interpolation and gets the keys read.
    static bool ReadKeys(const Json& j, Keyframes& out, ReadContext& ctx);
    Json WriteKeys() const;

    // The same curve: same keys, values, slopes and interpolation (however the slopes
    // came about).
    friend bool operator==(const Keyframes& a, const Keyframes& b) {
        return a._components == b._components && a._interpolation == b._interpolation &&
               a._times == b._times && a._data == b._data;
    }

private:
    std::size_t Stride() const { return 3 * static_cast<std::size_t>(_components); }
    // Smooth slopes for every key whose slope was not given (flags in _given).
    void FillSmoothSlopes(std::size_t from);

    int _components = 1;
    Interpolation _interpolation = Interpolation::Cubic;
    std::vector<float> _times;
    std::vector<float> _data;           // per key: value, in slope, out slope
    std::vector<unsigned char> _given;  // per key: bit 0 in slope given, bit 1 out slope
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::Interpolation, "constant", "linear", "cubic");
