/*
 * Turns raw tween progress into eased progress with one stateless formula per curve; value tweens
 * blend by the result, while a sequence warps its timeline with it and clamps any overshoot away.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Platform {

float EaseValue(Ease ease, float t) {
    // Exact endpoints: a finished tween must land on its end value, not a rounding away.
    if (t <= 0.0f)
        return 0.0f;
    // OutElastic depends on this: at t = 1 its formula gives 1 + 2^-10 * 0.5, about 1.0005.
    if (t >= 1.0f)
        return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float c1 = kBackOvershoot;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * pi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5; t = 0.75 gives 1 - 0.5 * 0.5 * 0.5 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::OutBack: {
            // u runs from -1 to 0; the curve starts at 1 - c3 + c1 = 0 because c3 is c1 + 1.
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutElastic: {
            // Period 0.3 of the unit interval, amplitude 1.
            constexpr float c4 = 2.0f * pi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
    }
    // Reached only by a value outside the enumerators, which then eases like Linear.
    return t;
}

}  // namespace Platform
