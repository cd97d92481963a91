#pragma once
// Easing curves of the tween engine: Robert Penner's formulas, mapping progress 0..1 to
// eased progress. Every curve passes exactly through (0, 0) and (1, 1); the back and
// elastic curves overshoot in between.

#include "platform/data/EnumNames.h"

namespace Platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutElastic,
};

// Overshoot of the back curves: about 10 % beyond the end.
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for raw progress t; t outside 0..1 is clamped first.
float EaseValue(Ease ease, float t);

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad",
                    "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "OutBack", "InBack",
                    "OutElastic");
