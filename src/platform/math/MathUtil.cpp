/*
 * Implements scalar, vector, angle and quaternion helpers that keep no state; a smoothing velocity
 * lives with the caller. The vector overloads share templates, so the 2D and 3D forms behave
 * alike. The angle functions first reduce the problem to the shortest signed turn with DeltaAngle,
 * then hand it to the linear versions. Their results are therefore not wrapped back into 0..360.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Platform::Math {

namespace {

// The cubic fit of exp(-x) that the smoothing uses; close to the exponential for the
// steps a frame makes, and cheaper. Kept exactly so tuned smoothing times feel the same.
float DampFactor(float omega, float deltaTime) {
    // With omega 10 and a step of 0.02, x is 0.2 and the result is 1 / 1.22108, about 0.8190;
    // exp(-0.2) is about 0.8187.
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

template <typename V>
V SmoothDampVector(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // Written as a negation so that a NaN step also returns here, with the velocity untouched.
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float exp = DampFactor(omega, deltaTime);

    V change = current - target;
    V originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrLength = glm::dot(change, change);
    // An infinite maxSpeed never enters this branch. Entering it means sqrLength is above zero, so
    // the division is defined.
    if (sqrLength > maxChange * maxChange) {
        change = change / std::sqrt(sqrLength) * maxChange;
    }
    // The spring aims at a point no further off than the cap allows; originalTo keeps the real
    // goal for the overshoot test.
    target = current - change;
    V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    V output = target + (change + temp) * exp;

    // Past the original target: stop on it rather than swing back.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = V(0.0f);
    }
    return output;
}

template <typename V>
V MoveTowardsVector(const V& current, const V& target, float maxDistanceDelta) {
    V delta = target - current;
    float sqrDistance = glm::dot(delta, delta);
    // The sign test matters because squaring hides it: a step of -2 at distance 1 would otherwise
    // pass as 1 <= 4 and snap to the target instead of moving away. The zero test keeps the
    // division below defined.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
float AngleBetween(const V& from, const V& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

}  // namespace

float Clamp(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// The tolerance is a millionth of the larger magnitude, about 0.001 at 1000, with a floor of about
// 9.5e-7 so that values near zero can still match.
bool Approximately(float a, float b) {
    float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    // Also works with a above b: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // A negative maxDelta never passes this test, so the step below runs backwards. At the target
    // itself Sign gives 1, so such a step lowers the value.
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f))
        return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float exp = DampFactor(omega, deltaTime);

    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    // From 0 towards 10 at rest, with smoothTime 0.2 and a step of 0.02: change is -10, temp is
    // -2, the velocity becomes about 16.4 and the output about 0.17.
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Both sides agree when the output has passed the goal, whichever side the motion started
    // from.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}
glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Repeat(float t, float length) {
    // floor rounds down, so negatives wrap upwards: -30 with length 360 gives 330. The clamp
    // absorbs rounding at the ends. length must not be zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // With length 3, t = 4 stays 4 within the period of 6 and folds back to 3 - 1 = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. A half turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // Aims at the unwrapped target, so 350 towards 20 by at most 15 gives 365, not 5.
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Moves the target to within half a turn of current; otherwise 350 to 10 would be smoothed the
    // long way down.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Angle(const glm::vec2& from, const glm::vec2& to) {
    return AngleBetween(from, to);
}
float Angle(const glm::vec3& from, const glm::vec3& to) {
    return AngleBetween(from, to);
}

float SignedAngle(const glm::vec2& from, const glm::vec2& to) {
    // The cross term gives the side. Parallel and opposite vectors make it zero, which Sign counts
    // as positive.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, hence the doubling below. Both inputs must be unit quaternions.
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Nearly equal rotations: acos is too steep near 1 to give anything but noise.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle reports 0 below roughly 0.16 degrees, so the last small step lands exactly on the
    // target, and the division below is never by zero.
    if (angle == 0.0f)
        return to;
    float t = std::min(1.0f, maxDegreesDelta / angle);
    // The short way round: glm::slerp does not flip the sign of a distant quaternion.
    glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(glm::slerp(from, end, t));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float length = glm::length(forward);
    if (length < 1e-6f)
        return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along up: keep +X as right, as a pitch of ±90 degrees would.
        glm::vec3 altUp = glm::cross(f, glm::vec3(1, 0, 0));
        // Reached when forward lies along X, where the first substitute vanishes too.
        if (glm::dot(altUp, altUp) < 1e-12f)
            altUp = glm::vec3(0, 0, 1);
        right = glm::cross(altUp, f);
    }
    right = glm::normalize(right);
    // The columns are the images of X, Y and Z. Taking Y as f cross right keeps the basis
    // orthonormal and right-handed, which quat_cast needs.
    glm::mat3 m;
    m[0] = right;
    m[1] = glm::cross(f, right);
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace Platform::Math
