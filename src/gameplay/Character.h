#pragma once
// Character: the framework's base for a walking character that owns a Health, hears it
// as a listener and knows whether it stands on the ground (a sphere of feetRadius at its
// position touching a collider on groundLayer, tested every frame). Games derive from it
// and override the virtual operations; the base ones do nothing, except Land, which logs.

#include "gameplay/IDamageable.h"
#include "gameplay/IHealthListener.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Gameplay {

class Character : public Platform::Component, public IHealthListener, public IDamageable {
public:
    Platform::Ref<Health> health;  // unset: the Health on this object, taken at creation
    float moveSpeed = 5.0f;        // units per second, for derived characters
    float rotateSpeed = 10.0f;     // for derived characters
    Platform::LayerMask groundLayer = Platform::LayerMask::None();
    float feetRadius = 0.2f;  // units
    float gravity = -20.0f;   // units per second squared, for derived characters

    bool IsGrounded() const { return _isGrounded; }
    Health* GetHealth() final { return health.Get(); }

    void Awake() override;
    void Update() override;
    virtual void Land();
    void OnDamage(const DamageData& data) override {}
    void OnDie(const DamageData& data) override {}
    void OnRevive() override {}
    void OnHeal(int healAmount) override {}
    void Damage(const DamageData& damageData) override {}

    static void Describe(Platform::TypeBuilder<Character>& t);

protected:
    // On a change from false to true, Land runs first, while IsGrounded still reads false.
    void SetIsGrounded(bool grounded);

private:
    bool _isGrounded = false;
};

}  // namespace Tessel::Gameplay
