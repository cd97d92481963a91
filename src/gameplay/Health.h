#pragma once
// Health: an integer health between 0 and a maximum, with damage, healing, death and
// revival. Every change is told to two kinds of observer: the callbacks of the events
// below, and the IHealthListener components on the object and beneath it, collected once
// at creation (one added later is never told).
//
// Order: a blow raises OnDamage before the listeners hear it; death, heal and revive tell
// the listeners first, then raise the event. The killing blow raises no OnDamage.
//
// Invariant: IsAlive() is CurrentHealth() > 0, except right after creation, where the
// object is alive whatever initHealth is. Negative damage or healing amounts are refused
// with a warning: they would heal past the maximum or kill without a death.

#include <vector>

#include "gameplay/DamageData.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Gameplay {

class IHealthListener;

class Health : public Platform::Component {
public:
    int initHealth = 100;
    int maxHealth = 100;

    Platform::Event<int> OnHealthChanged;
    Platform::Event<bool> OnIsAliveChanged;
    Platform::Event<const DamageData&> OnDie;
    Platform::Event<const DamageData&> OnDamage;
    Platform::Event<> OnRevive;
    Platform::Event<int> OnHeal;

    int MaxHealth() const { return maxHealth; }
    int CurrentHealth() const { return _currentHealth; }
    bool IsAlive() const { return _isAlive; }

    // True if still alive after the blow; false if it died of it or was already dead.
    bool Damage(const DamageData& damageData);
    // False (and nothing happens) when dead or when the amount is negative.
    bool Heal(int healAmount);
    // Refill to the maximum and come back to life; works on a living object too.
    void Revive();
    // The current health is left as it is until the next heal clamps it.
    void SetMaxHealth(int newMaxHealth) { maxHealth = newMaxHealth; }
    // CurrentHealth / MaxHealth; 0 when the maximum is 0 or less.
    float GetHealthRatio() const;

    void Awake() override;
    static void Describe(Platform::TypeBuilder<Health>& t);

private:
    void SetCurrentHealth(int v);
    void SetAlive(bool b);
    void Die(const DamageData& damageData);

    int _currentHealth = 0;
    bool _isAlive = true;
    std::vector<Platform::Ref<IHealthListener>> _healthListeners;
};

}  // namespace Tessel::Gameplay
