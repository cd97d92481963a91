#pragma once
// EnemyWeapon: the gun of a shooting enemy. Its laser sight shows during the last 35 % of
// the attacker's charge; a shot turns the projectile along its flight, launches it and
// flashes at the muzzle. After the gun's death the sight stays off.

#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class ParticleSystem;
}  // namespace Platform
namespace Corvane::Core {
class IPlayer;
}

namespace Corvane::EnemySystem {

class EnemyAttacker;
class EnemyProjectile;

class EnemyWeapon : public Platform::Component {
public:
    static constexpr float kLaserFromRatio = 0.65f;

    Platform::Ref<Platform::ParticleSystem> muzzleFlash;
    Platform::Ref<Platform::GameObject> spawnPoint;
    Platform::Ref<Platform::GameObject> laser;

    // Where projectiles appear; this object when unset.
    Platform::GameObject& SpawnPoint() const;
    bool IsAlive() const { return _isAlive; }

    void Shoot(Core::IPlayer& playerController, EnemyProjectile& projectile, const glm::vec3& dir,
               float speed, std::function<void()> callback);
    void Die();

    void Awake() override;
    void Update() override;
    static void Describe(Platform::TypeBuilder<EnemyWeapon>& t);

private:
    bool _isAlive = true;
    Platform::Ref<EnemyAttacker> _enemyAttacker;
};

}  // namespace Corvane::EnemySystem
