#pragma once
// PlayerInteraction: on the hero, next to its trigger collider; collects the money bills
// it touches. A collider tagged "Money" without a MoneyBill on itself or an ancestor is
// ignored (with one warning per collider), as is a bill already collected.

#include <vector>

#include "platform/feedback/FeedbackPlayer.h"
#include "platform/physics/CollisionListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Collider;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Corvane::World {

class PlayerInteraction : public Platform::Component, public Platform::ICollisionListener {
public:
    // Played on each pickup; may be unset.
    Platform::Ref<Platform::FeedbackPlayer> collectMoneyFeedbacks;

    // Bills collected by this hero in this level.
    int CollectedCount() const { return _collected; }

    void OnTriggerEnter(Platform::Collider& other) override;

    static void Describe(Platform::TypeBuilder<PlayerInteraction>& t);

private:
    int _collected = 0;
    std::vector<const Platform::Collider*> _warned;
};

}  // namespace Corvane::World
