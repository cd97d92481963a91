#pragma once
// MoneyBill: a pickup the hero leaps to; its collider carries the tag "Money". The hero's
// PlayerInteraction collects it on contact, which hides it for the rest of the level.
// Collecting pays nothing into a wallet: money is earned from enemies. Priority 2.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class PlayerInteraction;

class MoneyBill : public Platform::Component, public Core::IAimTarget {
public:
    static constexpr int kPriority = 2;
    static constexpr const char* kTag = "Money";

    std::string sprite;
    glm::vec4 color{0.0f, 1.0f, 1.0f, 1.0f};

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return sprite; }
    glm::vec4 AimColor() const override { return color; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }
    glm::vec3 GetInteractPoint(const glm::vec3& point) override { return point; }

    // Hides the bill's object (it can no longer be touched, hit or aimed at). False when it
    // was already collected.
    bool Collect(PlayerInteraction& playerInteraction);
    bool IsCollected() const { return _collected; }

    static void Describe(Platform::TypeBuilder<MoneyBill>& t);

private:
    bool _isMainTarget = false;
    bool _collected = false;
};

}  // namespace Corvane::World
