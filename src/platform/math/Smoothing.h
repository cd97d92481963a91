#pragma once
// SmoothDamp with the frame time before the optional speed limit, as the animator calls
// it. The smoothing itself is Math::SmoothDamp (MathUtil.h), so there is one definition
// of it; mind that the two orders differ.

#include "platform/math/MathUtil.h"

namespace Platform {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed = Math::kInfinity) {
    return Math::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace Platform
