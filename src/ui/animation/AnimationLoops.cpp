/*
 * Moves, turns or scales an element by a sine offset each frame. The base class keeps the timer
 * and computes the offset; each subclass remembers a rest value and applies the offset to that,
 * not to the current value, so offsets do not pile up from frame to frame.
 */
#include "ui/animation/AnimationLoops.h"

#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Clock.h"

namespace Tessel::Modules::AnimationSystem {

void AnimationLoop::OnEnable() {
    if (resetOnEnable)
        _timer = 0.0f;
}

float AnimationLoop::FrameDelta() const {
    return Services().Get<Platform::Clock>().DeltaTime();
}

// With speed 5 and a magnitude of 0.1, the offset after 0.1 seconds is 0.1 * sin(0.5), about
// 0.048; a full swing takes 2 * pi / 5, about 1.26 seconds.
void AnimationLoop::Update() {
    _timer += FrameDelta();
    const float s = std::sin(_timer * speed);
    Apply(glm::vec3(magnitudeX, magnitudeY, magnitudeZ) * s);
}

void AnimationLoop::Describe(Platform::TypeBuilder<AnimationLoop>& t) {
    t.Field("magnitudeX", &AnimationLoop::magnitudeX)
        .Field("magnitudeY", &AnimationLoop::magnitudeY)
        .Field("magnitudeZ", &AnimationLoop::magnitudeZ)
        .Field("speed", &AnimationLoop::speed)
        .Field("resetOnEnable", &AnimationLoop::resetOnEnable);
}

// The move loop swings around wherever the element stands when it is switched on, so a
// moved element does not jump back.
void MoveAnimationLoop::OnEnable() {
    AnimationLoop::OnEnable();
    _startPos = GetTransform().Position();
}

void MoveAnimationLoop::Apply(const glm::vec3& offset) {
    GetTransform().SetPosition(_startPos + offset);
}

void MoveAnimationLoop::Describe(Platform::TypeBuilder<MoveAnimationLoop>& t) {
    t.Base<AnimationLoop>();
}

// Taken once, so switching the loop off mid-swing and on again does not make a tilted pose the new
// rest rotation.
void RotateAnimationLoop::Awake() {
    _startRot = GetTransform().Rotation();
}

void RotateAnimationLoop::Apply(const glm::vec3& offset) {
    // The offset stands on the right, so it turns about the element's own axes.
    GetTransform().SetRotation(_startRot * Platform::QuatFromEulerDegrees(offset));
}

void RotateAnimationLoop::Describe(Platform::TypeBuilder<RotateAnimationLoop>& t) {
    t.Base<AnimationLoop>();
}

void ScaleAnimationLoop::Awake() {
    _startScale = GetTransform().LocalScale();
}

float ScaleAnimationLoop::FrameDelta() const {
    if (timeIndependent)
        return Services().Get<Platform::Clock>().UnscaledDeltaTime();
    return AnimationLoop::FrameDelta();
}

// Added, not multiplied: a start scale of 1 and a magnitude of 0.2 swing between 0.8 and 1.2.
void ScaleAnimationLoop::Apply(const glm::vec3& offset) {
    GetTransform().SetLocalScale(_startScale + offset);
}

void ScaleAnimationLoop::Describe(Platform::TypeBuilder<ScaleAnimationLoop>& t) {
    t.Base<AnimationLoop>().Field("timeIndependent", &ScaleAnimationLoop::timeIndependent);
}

}  // namespace Tessel::Modules::AnimationSystem
