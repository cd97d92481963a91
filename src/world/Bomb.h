#pragma once
// Bomb: a level object the hero sets off with a web shot (priority 200). When the web
// projectile arrives it plays its explosion feedback set and kills every enemy with a
// collider on effectLayer inside effectRadius of the bomb (walls do not shield them);
// the bomb stays, visible and aimable, until the set completes, then its object goes
// inactive. Shooting it again while the set runs plays the set and blasts again.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "game/contracts/IWebShoot.h"
#include "platform/event/Event.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class Bomb : public Platform::Component, public Core::IAimTarget, public Core::IWebShoot {
public:
    static constexpr int kPriority = 200;
    // Colliders one blast can reach; more are cut off with a warning.
    static constexpr int kMaxBlastColliders = 128;

    Platform::LayerMask effectLayer = Platform::LayerMask::None();
    float effectRadius = 8.0f;
    glm::vec3 offset{0.0f, 1.0f, 0.0f};
    Platform::Ref<Platform::FeedbackPlayer> dieFeedbacks;
    std::string sprite;
    glm::vec4 color{0.0f, 1.0f, 1.0f, 1.0f};

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return sprite; }
    glm::vec4 AimColor() const override { return color; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    // The bomb's own position plus offset; the hit point is not used.
    glm::vec3 GetInteractPoint(const glm::vec3& point) override;

    void GotShoot() override;

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<Bomb>& t);

private:
    void Blast();
    void Disappear();

    bool _isMainTarget = false;
    Platform::Ref<Platform::FeedbackPlayer> _subscribedTo;
    Platform::EventToken _completeToken = 0;
};

}  // namespace Corvane::World
