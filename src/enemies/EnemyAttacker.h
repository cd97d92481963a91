#pragma once
// EnemyAttacker: the brain of a shooting enemy. While the hero is within
// detectPlayerRadius it raises the gun arm (the aim IK's weight eases toward 1) and
// charges a shot; when the charge reaches shootRate it fires a projectile from the
// level's pool at the hero's aim point. The charge runs on the hero's slow-motion factor
// (a tenth of full speed while the hero is idle), and only while the game is InGame, so
// nothing is fired before the first touch or after the end.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class AimController;
class AimIK;
}  // namespace Platform
namespace Corvane::Core {
class PoolManager;
}

namespace Corvane::EnemySystem {

class Enemy;
class EnemyWeapon;

class EnemyAttacker : public Platform::Component {
public:
    float detectPlayerRadius = 10.0f;  // units, 3D distance
    Platform::Ref<Enemy> enemy;
    Platform::Ref<Platform::AimController> aimController;
    Platform::Ref<Platform::AimIK> aimIK;
    float shootRate = 0.2f;    // seconds of slowed time per shot
    float shootSpeed = 10.0f;  // units per second
    Platform::Ref<EnemyWeapon> weapon;

    bool IsInRange() const { return _isInRange; }
    float GetShootTimerRatio() const { return shootRate > 0.0f ? _shootTimer / shootRate : 1.0f; }
    float ShootTimer() const { return _shootTimer; }
    bool IsPlayerTooCloseToMe() const;
    // Points the aim controller at the hero's aim point (called when the enemy registers).
    void Setup();
    void OnDie();

    void Start() override;
    void Update() override;
    static void Describe(Platform::TypeBuilder<EnemyAttacker>& t);

private:
    void Shoot();

    Platform::Ref<Core::PoolManager> _poolManager;
    float _shootTimer = 0.0f;
    bool _isInRange = false;
};

}  // namespace Corvane::EnemySystem
