#pragma once
// Critically damped smoothing toward a moving goal, as the engine the game was designed
// against defines SmoothDamp: the value follows `target` like a spring that never
// overshoots on its own, reaching it in roughly `smoothTime` seconds. `velocity` is the
// caller's state between calls (units per second); start it at 0.
//
// The exponential is approximated by the usual rational fit (exact to about 0.1 % for
// the step sizes of a frame), so results match that engine's frame by frame.

#include <algorithm>
#include <limits>

namespace Platform {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
    if (!(deltaTime > 0.0f))
        return current;  // no time passed: nothing moves, and the velocity stays
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Landing past the goal means the step was too long for the spring: stop on the goal.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace Platform
