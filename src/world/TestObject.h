#pragma once
// TestObject: a bare aim target for trying the aim out; the hero leaps to the very point
// the aim hit. Priority 10.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class TestObject : public Platform::Component, public Core::IAimTarget {
public:
    static constexpr int kPriority = 10;

    std::string aimSprite;
    glm::vec4 aimColor{1.0f};

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return aimSprite; }
    glm::vec4 AimColor() const override { return aimColor; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    glm::vec3 GetInteractPoint(const glm::vec3& point) override { return point; }

    static void Describe(Platform::TypeBuilder<TestObject>& t);

private:
    bool _isMainTarget = false;
};

}  // namespace Corvane::World
