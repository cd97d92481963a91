#pragma once
// IHealthListener: told by a Health above it (on its object or an ancestor) of every
// blow, death, revive and heal. A listener is found once, when the health is created.

namespace Tessel::Gameplay {

class DamageData;

class IHealthListener {
public:
    virtual ~IHealthListener() = default;
    virtual void OnDamage(const DamageData& data) = 0;
    virtual void OnDie(const DamageData& data) = 0;
    virtual void OnRevive() = 0;
    virtual void OnHeal(int healAmount) = 0;
};

}  // namespace Tessel::Gameplay
