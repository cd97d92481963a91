#pragma once
// IDamageable: something that can be damaged, and the health behind it.

namespace Tessel::Gameplay {

class DamageData;
class Health;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual Health* GetHealth() = 0;
    virtual void Damage(const DamageData& damageData) = 0;
};

}  // namespace Tessel::Gameplay
