#pragma once
// PoolManager: hands out the two object pools of a level scene, the enemies' projectiles
// and the impact effect shown where a projectile ends.

#include "platform/pool/ObjectPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::Core {

class PoolManager : public Platform::Component {
public:
    Platform::Ref<Platform::ObjectPool> enemyProjectilePool;
    Platform::Ref<Platform::ObjectPool> projectileDiePool;

    // The scene's pool manager: the last one created while it lives.
    static PoolManager* Instance();

    Platform::ObjectPool* EnemyProjectilePool() const { return enemyProjectilePool.Get(); }
    Platform::ObjectPool* ProjectileDiePool() const { return projectileDiePool.Get(); }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(Platform::TypeBuilder<PoolManager>& t);
};

}  // namespace Corvane::Core
