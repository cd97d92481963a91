/*
 * Turns the hero's distance into a charge and the charge into shots. Each Update reads the hero
 * through the enemy, eases the arm, then adds slowed time to _shootTimer; once that reaches
 * shootRate, Shoot takes a projectile from the pool and hands it to the weapon with a callback
 * that returns it. Start has to run before the first shot because it stores the pool manager, and
 * Setup has an effect only when the enemy already knows its hero.
 */
#include "enemies/EnemyAttacker.h"

#include <glm/glm.hpp>

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnemyWeapon.h"
#include "game/PoolManager.h"
#include "game/contracts/IPlayer.h"
#include "platform/animation/AimController.h"
#include "platform/animation/AimIK.h"
#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

namespace {

// Both limits are inclusive and compare object positions: at exactly 2 units no shot leaves, at
// 2.1 it does.
constexpr float kNoShotWithin = 2.0f;
constexpr float kTooClose = 0.5f;

// A missing game manager counts as not in play, so the charge holds in that case too.
bool GameIsOn() {
    const Tessel::Core::GameManager* game = Tessel::Core::GameManager::Instance();
    return game && game->CurrentState() == Tessel::Core::GameState::InGame;
}

}  // namespace

void EnemyAttacker::Describe(Platform::TypeBuilder<EnemyAttacker>& t) {
    t.Field("detectPlayerRadius", &EnemyAttacker::detectPlayerRadius)
        .Field("enemy", &EnemyAttacker::enemy)
        .Field("aimController", &EnemyAttacker::aimController)
        .Field("aimIK", &EnemyAttacker::aimIK)
        .Field("shootRate", &EnemyAttacker::shootRate)
        .Field("shootSpeed", &EnemyAttacker::shootSpeed)
        .Field("weapon", &EnemyAttacker::weapon)
        .Operation("OnDie", &EnemyAttacker::OnDie);
}

void EnemyAttacker::Start() {
    _poolManager.Reset(Core::PoolManager::Instance());
}

bool EnemyAttacker::IsPlayerTooCloseToMe() const {
    const Enemy* e = enemy.Get();
    const Core::IPlayer* player = e ? e->PlayerController() : nullptr;
    return player && glm::distance(GetTransform().Position(), player->Position()) <= kTooClose;
}

// With no controller or no hero the controller's current target is left as it was.
void EnemyAttacker::Setup() {
    const Enemy* e = enemy.Get();
    Core::IPlayer* player = e ? e->PlayerController() : nullptr;
    Platform::AimController* controller = aimController.Get();
    if (controller && player)
        controller->target.Reset(player->AimPoint());
}

void EnemyAttacker::Update() {
    const Enemy* e = enemy.Get();
    Core::IPlayer* player = e ? e->PlayerController() : nullptr;
    // Returning here leaves _isInRange, _shootTimer and the arm's weight at their last values once
    // either side is dead.
    if (!e || !e->IsAlive() || !player || !player->IsAlive())
        return;
    const bool inRange =
        glm::distance(GetTransform().Position(), player->Position()) <= detectPlayerRadius;
    if (inRange != _isInRange)
        _isInRange = inRange;

    const float dt = Platform::Engine::Clock().DeltaTime();
    if (Platform::AimIK* ik = aimIK.Get()) {
        // Moves the weight by a share of the remaining gap: at dt 0.02 the share is 0.2, so it
        // goes 0, 0.2, 0.36. The clamp makes a frame of 0.1 seconds or longer land exactly on the
        // target instead of overshooting. This runs before the range check so that the arm also
        // lowers when the hero leaves.
        const float t = glm::clamp(dt * 10.0f, 0.0f, 1.0f);
        const float target = inRange ? 1.0f : 0.0f;
        ik->positionWeight += (target - ik->positionWeight) * t;
    }

    if (!inRange) {
        // Leaving the range discards a partial charge, so coming back starts from zero.
        _shootTimer = 0.0f;
        return;
    }
    // Outside play (before the first touch, after a win or a loss) the charge holds.
    if (!GameIsOn())
        return;
    // With shootRate 0.2 and dt 0.02, a time scale of 1 fires after about 10 frames and a scale of
    // 0.1 after about 100.
    _shootTimer += dt * player->CurrentTimeScale();
    if (_shootTimer >= shootRate)
        Shoot();
}

void EnemyAttacker::Shoot() {
    // Reset before the checks, so a refused shot also costs a full charge and is not retried on
    // the next frame. Time beyond shootRate is dropped, not carried over.
    _shootTimer = 0.0f;
    const Enemy* e = enemy.Get();
    Core::IPlayer* player = e ? e->PlayerController() : nullptr;
    EnemyWeapon* gun = weapon.Get();
    if (!player || !gun)
        return;
    if (glm::distance(GetTransform().Position(), player->Position()) <= kNoShotWithin)
        return;
    Core::PoolManager* pools = _poolManager.Get();
    Platform::ObjectPool* pool = pools ? pools->EnemyProjectilePool() : nullptr;
    if (!pool) {
        Platform::Log::Warning("EnemyAttacker on {}: no enemy projectile pool to shoot from",
                               GetGameObject().Name());
        return;
    }
    const glm::vec3 from = gun->SpawnPoint().GetTransform().Position();
    // glm::quat takes w first, so this is the identity rotation; the flight direction travels
    // separately as dir.
    Platform::GameObject* shot = pool->Spawn(from, glm::quat(1, 0, 0, 0));
    EnemyProjectile* projectile = shot ? shot->GetComponent<EnemyProjectile>() : nullptr;
    if (!projectile) {
        Platform::Log::Warning("EnemyAttacker on {}: the projectile pool gives no EnemyProjectile",
                               GetGameObject().Name());
        // The object has already left the pool, so it goes back before the shot is given up.
        if (shot)
            pool->Despawn(shot);
        return;
    }
    const Platform::GameObject* aim = player->AimPoint();
    const glm::vec3 to = aim ? aim->GetTransform().Position() : player->Position();
    const glm::vec3 offset = to - from;
    const float length = glm::length(offset);
    // A muzzle lying on the aim point would mean dividing by zero; a projectile launched with the
    // zero vector stays in place in its FixedUpdate.
    const glm::vec3 dir = length > 1e-5f ? offset / length : glm::vec3(0.0f);
    Platform::Ref<Platform::ObjectPool> poolRef(pool);
    Platform::Ref<Platform::GameObject> shotRef(shot);
    // The callback can run long after this method has returned, so it captures refs by value and
    // looks the pool up again; if the pool is gone, nothing is despawned.
    gun->Shoot(*player, *projectile, dir, shootSpeed, [poolRef, shotRef] {
        if (Platform::ObjectPool* p = poolRef.Get())
            p->Despawn(shotRef.Get());
    });
}

void EnemyAttacker::OnDie() {
    if (Platform::AimController* controller = aimController.Get())
        controller->SetEnabled(false);
    // Set at once rather than eased, since Update returns early for a dead enemy and would not
    // lower the arm.
    if (Platform::AimIK* ik = aimIK.Get())
        ik->positionWeight = 0.0f;
    if (EnemyWeapon* gun = weapon.Get())
        gun->Die();
}

}  // namespace Corvane::EnemySystem
