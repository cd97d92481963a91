#pragma once
// AnimationCurve: a float of time (or of any other input, such as flight progress) that
// content tunes, like the jump curves that lift the hero's body above its root. One
// value per key, joined as Keyframes.h describes; evaluation clamps outside the keys,
// and a curve without keys reads 0.
//
// In content a curve is an object: {"keys": [[0, 0], [0.5, 1.2], [1, 0]]}, optionally
// with "interpolation": "constant", "linear" or "cubic" (the default).

#include <initializer_list>
#include <limits>

#include "platform/animation/Keyframes.h"

namespace Platform {

struct Keyframe {
    // A slope left at kSmooth is computed from the neighbouring keys.
    static constexpr float kSmooth = std::numeric_limits<float>::quiet_NaN();
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = kSmooth;
    float outSlope = kSmooth;
};

class AnimationCurve {
public:
    AnimationCurve() : _keys(1) {}
    // Keys in strictly ascending time; a key that is not after the one before it is
    // dropped with a warning (content never gets here: it is refused at load).
    AnimationCurve(std::initializer_list<Keyframe> keys,
                   Interpolation interpolation = Interpolation::Cubic);

    float Evaluate(float time) const {
        float v;
        _keys.Evaluate(time, &v);
        return v;
    }
    std::size_t KeyCount() const { return _keys.Count(); }
    Keyframe Key(std::size_t index) const;
    float FirstTime() const { return _keys.FirstTime(); }
    float LastTime() const { return _keys.LastTime(); }
    Interpolation GetInterpolation() const { return _keys.GetInterpolation(); }
    const Keyframes& Keys() const { return _keys; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    friend struct FieldCodec<AnimationCurve>;
    Keyframes _keys;
};

template <>
struct FieldCodec<AnimationCurve> : SimpleClone<AnimationCurve> {
    static bool Read(const Json& j, AnimationCurve& out, ReadContext& ctx);
    static Json Write(const AnimationCurve& v);
};

}  // namespace Platform
