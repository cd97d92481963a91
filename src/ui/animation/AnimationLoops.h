#pragma once
// The loops: an element swung back and forth on a sine wave every frame. They follow the
// game clock (a scale loop may follow real time instead), so a paused game freezes them.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::AnimationSystem {

class AnimationLoop : public Platform::Component {
public:
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    float speed = 5.0f;  // radians of the sine per second
    bool resetOnEnable = true;

    void OnEnable() override;
    void Update() override;

    static void Describe(Platform::TypeBuilder<AnimationLoop>& t);

protected:
    virtual float FrameDelta() const;
    virtual void Apply(const glm::vec3& offset) = 0;

    float _timer = 0.0f;
};

class MoveAnimationLoop : public AnimationLoop {
public:
    void OnEnable() override;
    static void Describe(Platform::TypeBuilder<MoveAnimationLoop>& t);

protected:
    void Apply(const glm::vec3& offset) override;

private:
    glm::vec3 _startPos{0.0f};
};

class RotateAnimationLoop : public AnimationLoop {
public:
    void Awake() override;
    static void Describe(Platform::TypeBuilder<RotateAnimationLoop>& t);

protected:
    void Apply(const glm::vec3& offset) override;

private:
    glm::quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
};

class ScaleAnimationLoop : public AnimationLoop {
public:
    bool timeIndependent = false;

    void Awake() override;
    static void Describe(Platform::TypeBuilder<ScaleAnimationLoop>& t);

protected:
    float FrameDelta() const override;
    void Apply(const glm::vec3& offset) override;

private:
    glm::vec3 _startScale{1.0f};
};

}  // namespace Tessel::Modules::AnimationSystem
