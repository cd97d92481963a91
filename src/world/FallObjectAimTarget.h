#pragma once
// FallObjectAimTarget: the aimable handle of a droppable object (priority 200; a rope, a
// hook). A web shot on it releases its FallObject and plays dieFeedbacks when set; the
// handle stays active and aimable, and shooting it again releases nothing new.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "game/contracts/IWebShoot.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "world/FallObject.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class FallObjectAimTarget : public Platform::Component,
                            public Core::IAimTarget,
                            public Core::IWebShoot {
public:
    static constexpr int kPriority = 200;

    glm::vec3 offset{0.0f, 1.0f, 0.0f};
    Platform::Ref<Platform::FeedbackPlayer> dieFeedbacks;
    Platform::Ref<FallObject> fallObject;
    std::string sprite;
    glm::vec4 color{0.0f, 1.0f, 1.0f, 1.0f};

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return sprite; }
    glm::vec4 AimColor() const override { return color; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    // The handle's own position plus offset; the hit point is not used.
    glm::vec3 GetInteractPoint(const glm::vec3& point) override;

    void GotShoot() override;

    static void Describe(Platform::TypeBuilder<FallObjectAimTarget>& t);

private:
    bool _isMainTarget = false;
    bool _warnedUnset = false;
};

}  // namespace Corvane::World
