/*
 * Drives an enemy gun from two sides: Update polls the attacker's charge to switch the laser
 * sight, while Shoot is called from outside with a projectile that already exists. Die ends the
 * polling for good through _isAlive, but neither Shoot nor SpawnPoint checks that flag. The
 * attacker is looked up among the parents and held as a Ref.
 */
#include "enemies/EnemyWeapon.h"

#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyProjectile.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/MathUtil.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

void EnemyWeapon::Describe(Platform::TypeBuilder<EnemyWeapon>& t) {
    t.Field("muzzleFlash", &EnemyWeapon::muzzleFlash)
        .Field("spawnPoint", &EnemyWeapon::spawnPoint)
        .Field("laser", &EnemyWeapon::laser);
}

Platform::GameObject& EnemyWeapon::SpawnPoint() const {
    if (Platform::GameObject* p = spawnPoint.Get())
        return *p;
    return GetGameObject();
}

void EnemyWeapon::Awake() {
    _enemyAttacker.Reset(GetGameObject().GetComponentInParent<EnemyAttacker>(true));
}

void EnemyWeapon::Update() {
    if (!_isAlive)
        return;
    Platform::GameObject* sight = laser.Get();
    // A gun fitted to an enemy already in play wakes before its attacker may exist.
    if (!_enemyAttacker)
        _enemyAttacker.Reset(GetGameObject().GetComponentInParent<EnemyAttacker>(true));
    const EnemyAttacker* attacker = _enemyAttacker.Get();
    if (!sight || !attacker)
        return;
    // The bound is inclusive: a ratio of 0.65 lights the sight, 0.64 does not. It goes dark again
    // once the ratio falls back below.
    const bool on = attacker->GetShootTimerRatio() >= kLaserFromRatio;
    if (sight->ActiveSelf() != on)
        sight->SetActive(on);
}

void EnemyWeapon::Shoot(Core::IPlayer& playerController, EnemyProjectile& projectile,
                        const glm::vec3& dir, float speed, std::function<void()> callback) {
    // A near-zero direction gives no heading to look along, so the projectile keeps its rotation.
    if (glm::length(dir) > 1e-5f)
        projectile.GetTransform().SetRotation(Platform::Math::LookRotation(dir));
    projectile.Shoot(playerController, dir, speed, std::move(callback));
    if (Platform::ParticleSystem* flash = muzzleFlash.Get())
        flash->Play();
}

void EnemyWeapon::Die() {
    // With the flag down Update returns early and cannot light the sight again.
    _isAlive = false;
    if (Platform::GameObject* sight = laser.Get())
        sight->SetActive(false);
}

}  // namespace Corvane::EnemySystem
