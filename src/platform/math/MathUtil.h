#pragma once
// Math helpers that gameplay code calls every frame: critically damped smoothing, steady
// approach, clamped interpolation and angle arithmetic. Their results match the engine
// the game's tuning values were made for, so a smoothing time or an angular speed means
// the same here: degrees for angles, seconds for times, world units for distances.
//
// Rank: just above the log (GLM only), so every engine folder and the game may use it.

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform::Math {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

float Clamp(float value, float min, float max);
float Clamp01(float value);
// 1 for zero and positive values, -1 for negative ones (not 0 for 0).
float Sign(float value);
// Equal within a few float steps of the larger magnitude (and of the smallest normal).
bool Approximately(float a, float b);

// t is clamped to 0..1; the Unclamped forms extrapolate.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Moves current towards target by at most maxDelta, never past it. A negative maxDelta
// moves away.
float MoveTowards(float current, float target, float maxDelta);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

// Critically damped approach of target, reaching it in about smoothTime seconds without
// overshooting. currentVelocity is the caller's state, carried from call to call; the
// speed is capped at maxSpeed (kInfinity for none); the vector forms cap the length of
// the change, not each axis. A deltaTime of 0 or less changes nothing: the step itself
// would divide by it.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime);

// t wrapped into 0..length; PingPong goes 0..length..0.
float Repeat(float t, float length);
float PingPong(float t, float length);

// Angles in degrees. DeltaAngle is the shortest signed turn from current to target, in
// -180..180.
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

// Unsigned angle in degrees between two directions (0 when either is zero).
float Angle(const glm::vec2& from, const glm::vec2& to);
float Angle(const glm::vec3& from, const glm::vec3& to);
// Signed: positive counter-clockwise in the plane (2-vectors), or when the turn from
// `from` to `to` is counter-clockwise seen from the tip of `axis` (3-vectors).
float SignedAngle(const glm::vec2& from, const glm::vec2& to);
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// Rotations. Angle between two rotations in degrees; RotateTowards turns by at most
// maxDegreesDelta; LookRotation faces +Z along forward with +Y as close to up as it can
// (identity for a zero forward).
float Angle(const glm::quat& a, const glm::quat& b);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace Platform::Math
