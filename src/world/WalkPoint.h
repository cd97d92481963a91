#pragma once
// WalkPoint: a fixed landing spot; wherever the aim hits its collider, the hero leaps to
// the position of `point` (its own position while `point` is unset). Priority 5.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class WalkPoint : public Platform::Component, public Core::IAimTarget {
public:
    static constexpr int kPriority = 5;

    std::string aimSprite;
    glm::vec4 aimColor{1.0f};
    Platform::Ref<Platform::GameObject> point;

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return aimSprite; }
    glm::vec4 AimColor() const override { return aimColor; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    glm::vec3 GetInteractPoint(const glm::vec3& hitPoint) override;

    static void Describe(Platform::TypeBuilder<WalkPoint>& t);

private:
    bool _isMainTarget = false;
};

}  // namespace Corvane::World
