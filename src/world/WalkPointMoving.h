#pragma once
// WalkPointMoving: a landing spot carried by a moving platform. The platform stands still
// until the hero first lands on the spot (OnJumpOn, from the jump-to-point state) and
// moves from then on at translation speed factor 1. Priority 5.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class WalkPointMoving : public Platform::Component, public Core::IAimTarget {
public:
    static constexpr int kPriority = 5;

    std::string aimSprite;
    glm::vec4 aimColor{1.0f};
    Platform::Ref<Platform::MovingPlatform> movingPlatform;
    Platform::Ref<Platform::GameObject> point;

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return aimSprite; }
    glm::vec4 AimColor() const override { return aimColor; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    glm::vec3 GetInteractPoint(const glm::vec3& hitPoint) override;

    // The hero landed here: the platform moves from now on. Later calls change nothing.
    void OnJumpOn();
    bool HasJumpedOn() const { return _jumpedOn; }

    // Holds the platform still until the first landing, whatever the content set.
    void Awake() override;

    static void Describe(Platform::TypeBuilder<WalkPointMoving>& t);

private:
    bool _isMainTarget = false;
    bool _jumpedOn = false;
};

}  // namespace Corvane::World
