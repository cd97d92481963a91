#pragma once
// ProjectileImpact: the effect left where an enemy projectile ends, taken from the level's
// impact pool. Each spawn plays the particle systems beneath it and, `lifetime` seconds of
// game time later, the effect returns itself to the pool that handed it out.

#include "platform/pool/ObjectPool.h"
#include "platform/scene/Component.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::EnemySystem {

class ProjectileImpact : public Platform::Component, public Platform::IPoolable {
public:
    float lifetime = 1.0f;  // seconds of game time on show

    void OnSpawn() override;
    void Update() override;
    static void Describe(Platform::TypeBuilder<ProjectileImpact>& t);

private:
    float _age = 0.0f;
    bool _shown = false;
};

}  // namespace Corvane::EnemySystem
