/*
 * Keeps a health number and an alive flag in step and announces what happens to them. Damage, Heal
 * and Revive each store the number first, then the flag, and then report the blow, heal or
 * revival; a killing blow goes on to Die. Awake has to run before them, because it gathers the
 * listeners and sets the starting health.
 */
#include "gameplay/Health.h"

#include <algorithm>

#include "gameplay/IHealthListener.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::Gameplay {

void Health::Describe(Platform::TypeBuilder<Health>& t) {
    t.Field("initHealth", &Health::initHealth).Field("maxHealth", &Health::maxHealth);
}

namespace {

// Depth first, the object itself first. Activity is judged by the flags: while this
// object wakes, the engine has not yet marked its children active.
void CollectListeners(const Platform::GameObject& object,
                      std::vector<Platform::Ref<IHealthListener>>& out) {
    // An inactive object ends the descent, so listeners on its children are left out too.
    if (!object.ActiveSelf())
        return;
    for (const auto& c : object.Components()) {
        if (!c->Enabled() || !c->IsAlive())
            continue;
        if (auto* l = dynamic_cast<IHealthListener*>(c.get()))
            out.emplace_back(l);
    }
    for (const auto& child : object.Children())
        CollectListeners(*child, out);
}

template <typename F>
void Tell(const std::vector<Platform::Ref<IHealthListener>>& listeners, F&& call) {
    // A listener may destroy another; copies keep the walk safe and skip the dead.
    const auto snapshot = listeners;
    for (const auto& l : snapshot) {
        if (IHealthListener* p = l.Get())
            call(*p);
    }
}

}  // namespace

void Health::Awake() {
    _healthListeners.clear();
    CollectListeners(GetGameObject(), _healthListeners);
    _isAlive = true;
    // Assigned directly and not through SetCurrentHealth, so the starting value raises no event
    // and is not limited to maxHealth.
    _currentHealth = initHealth;
}

void Health::SetCurrentHealth(int v) {
    if (v == _currentHealth)
        return;
    _currentHealth = v;
    OnHealthChanged.Invoke(v);
}

void Health::SetAlive(bool b) {
    if (b == _isAlive)
        return;
    _isAlive = b;
    OnIsAliveChanged.Invoke(b);
}

bool Health::Damage(const DamageData& damageData) {
    if (!_isAlive)
        return false;
    if (damageData.DamageAmount() < 0) {
        Platform::Log::Warning("Health on {}: negative damage {} refused", GetGameObject().Name(),
                               damageData.DamageAmount());
        // A refused blow still returns true, as the result means "alive afterwards", not "damage
        // applied".
        return true;
    }
    // Wide, so a blow near the bottom of the int range cannot wrap.
    const long long left = static_cast<long long>(_currentHealth) - damageData.DamageAmount();
    // Floored at zero: 30 health and a blow of 50 leave -20, stored as 0, which leads to Die
    // below.
    const int newHealth = static_cast<int>(std::max(0LL, left));
    SetCurrentHealth(newHealth);
    // The flag follows the number, so during OnHealthChanged for a fatal blow IsAlive still reads
    // true.
    SetAlive(newHealth > 0);
    if (newHealth > 0) {
        OnDamage.Invoke(damageData);
        Tell(_healthListeners, [&](IHealthListener& l) { l.OnDamage(damageData); });
        return true;
    }
    Die(damageData);
    return false;
}

void Health::Die(const DamageData& damageData) {
    // After Damage the flag is normally false already, so this returns early and OnIsAliveChanged
    // is not raised twice.
    SetAlive(false);
    Tell(_healthListeners, [&](IHealthListener& l) { l.OnDie(damageData); });
    OnDie.Invoke(damageData);
}

bool Health::Heal(int healAmount) {
    if (!_isAlive)
        return false;
    if (healAmount < 0) {
        Platform::Log::Warning("Health on {}: negative heal {} refused", GetGameObject().Name(),
                               healAmount);
        return false;
    }
    const long long sum = static_cast<long long>(_currentHealth) + healAmount;
    // With 90 health, a maximum of 100 and a heal of 25, the sum 115 becomes 100. The inner max
    // keeps the upper bound from falling below the lower one when maxHealth is negative, which
    // std::clamp does not allow.
    const int newHealth = static_cast<int>(std::clamp<long long>(sum, 0, std::max(0, maxHealth)));
    SetCurrentHealth(newHealth);
    SetAlive(newHealth > 0);
    // Observers get the amount requested, not the amount gained: 25 in the case above, though
    // health rose by 10.
    Tell(_healthListeners, [&](IHealthListener& l) { l.OnHeal(healAmount); });
    OnHeal.Invoke(healAmount);
    return true;
}

void Health::Revive() {
    SetCurrentHealth(maxHealth);
    SetAlive(true);
    Tell(_healthListeners, [](IHealthListener& l) { l.OnRevive(); });
    OnRevive.Invoke();
}

float Health::GetHealthRatio() const {
    if (maxHealth <= 0)
        return 0.0f;
    // The result can exceed 1 after the maximum is lowered: 100 health over a new maximum of 50
    // gives 2.
    return static_cast<float>(_currentHealth) / static_cast<float>(maxHealth);
}

}  // namespace Tessel::Gameplay
