/*
 * Carries a pooled shot from launch to its single end. Shoot arms it, FixedUpdate moves it by
 * sphere sweep, and Update draws the trail and counts the lifetime. Sweep hits, triggers and
 * collisions meet in HitCollider, which leads to Die, as does the lifetime. _isActive gates all of
 * these, so a projectile waiting in the pool does nothing until the next Shoot.
 */
#include "enemies/EnemyProjectile.h"

#include <array>

#include "core/GameManager.h"
#include "game/PoolManager.h"
#include "game/contracts/IPlayer.h"
#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/effects/LineRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

namespace {

constexpr float kTrailLength = 3.0f;
// Sweep hits go into a fixed local array, which avoids a heap allocation for them in each physics
// step.
constexpr int kMaxSweepHits = 16;

}  // namespace

void EnemyProjectile::Describe(Platform::TypeBuilder<EnemyProjectile>& t) {
    t.Field("maxLifeTime", &EnemyProjectile::maxLifeTime)
        .Field("rb", &EnemyProjectile::rb)
        .Field("lineRenderer", &EnemyProjectile::lineRenderer)
        .Field("radius", &EnemyProjectile::radius)
        .Field("hitMask", &EnemyProjectile::hitMask);
}

// Overwrites the state left by an earlier flight, as the object is reused. The projectile must
// already stand at the muzzle, because the trail starts from its current position, and dir must be
// a unit vector or zero, because travel is computed as dir times a distance.
void EnemyProjectile::Shoot(Core::IPlayer& playerController, const glm::vec3& dir, float speed,
                            std::function<void()> callback) {
    _playerController.Reset(&playerController);
    _dieCallback = std::move(callback);
    _dir = dir;
    _speed = speed;
    _isActive = true;
    _lifeTimer = 0.0f;
    if (Platform::RigidBody* body = rb.Get(); body && !body->IsKinematic())
        body->SetVelocity(dir * speed);
    if (Platform::LineRenderer* trail = lineRenderer.Get()) {
        trail->useWorldSpace = true;
        // Both ends start at the same point, so no line is left stretching from where the last
        // flight ended.
        trail->SetPosition(0, GetTransform().Position());
        trail->SetPosition(1, GetTransform().Position());
    }
}

void EnemyProjectile::FixedUpdate() {
    if (!_isActive)
        return;
    const Core::IPlayer* player = _playerController.Get();
    // If the hero is gone, the shot flies on at full speed.
    const float factor = player ? player->CurrentTimeScale() : 1.0f;
    // At speed 10 and a fixed step of 0.02, a factor of 1 gives 0.2 units and a factor of 0.1
    // gives 0.02.
    const float step = _speed * factor * Platform::Engine::Clock().FixedDeltaTime();
    Platform::RigidBody* body = rb.Get();
    if (body && !body->IsKinematic()) {
        // A dynamic body would be moved by the solver as well: hold it and move by sweep.
        body->SetVelocity(glm::vec3(0.0f));
    }
    // The direction has length 1 or 0, so 0.5 separates the two with room for rounding. Without
    // travel there is nothing to sweep.
    if (step <= 0.0f || glm::length(_dir) < 0.5f)
        return;

    const glm::vec3 from = GetTransform().Position();
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (world) {
        std::array<Platform::RaycastHit, kMaxSweepHits> hits{};
        // The cast reaches just as far as this step travels. Triggers are left out here and arrive
        // through OnTriggerEnter.
        const int n = world->SphereCastNonAlloc(from, radius, _dir, hits, step, hitMask,
                                                Platform::QueryTriggerInteraction::Ignore);
        const Platform::RaycastHit* nearest = nullptr;
        for (int i = 0; i < n; ++i) {
            const Platform::Collider* c = hits[i].collider.Get();
            // The sphere starts among the projectile's own colliders, which would otherwise stop
            // it at once.
            if (!c || c->GetGameObject().IsDescendantOf(&GetGameObject()) ||
                &c->GetGameObject() == &GetGameObject())
                continue;
            // The hits are compared by distance, so their order in the array does not matter.
            if (!nearest || hits[i].distance < nearest->distance)
                nearest = &hits[i];
        }
        if (nearest) {
            // Moved to the contact first, because Die reads the position to place the impact
            // effect.
            GetTransform().SetPosition(from + _dir * nearest->distance);
            HitCollider(*nearest->collider.Get());
            return;
        }
    }
    GetTransform().SetPosition(from + _dir * step);
}

void EnemyProjectile::Update() {
    if (!_isActive)
        return;
    if (Platform::LineRenderer* trail = lineRenderer.Get()) {
        const glm::vec3 head = GetTransform().Position();
        trail->SetPosition(1, head);
        const glm::vec3 tail = trail->GetPosition(0);
        const float length = glm::distance(tail, head);
        // Up to 3 units the tail stays put; beyond that it follows the head at 2 units per second,
        // or 0.04 in a frame of 0.02 seconds.
        if (length > kTrailLength)
            trail->SetPosition(
                0, tail + (head - tail) / length * (2.0f * Platform::Engine::Clock().DeltaTime()));
    }
    // The lifetime ignores the slow-motion factor, so a slowed shot covers less ground: at speed
    // 10, ten seconds give 100 units at factor 1 but 10 at factor 0.1.
    _lifeTimer += Platform::Engine::Clock().DeltaTime();
    if (_lifeTimer >= maxLifeTime)
        Die();
}

void EnemyProjectile::OnTriggerEnter(Platform::Collider& other) {
    HitCollider(other);
}

void EnemyProjectile::OnCollisionEnter(const Platform::Collision& collision) {
    if (collision.collider)
        HitCollider(*collision.collider);
}

void EnemyProjectile::HitCollider(Platform::Collider& other) {
    // Only what the sweep may hit ends a shot: a contact with the shooter's own colliders
    // (the muzzle sits beside them) or with another shot passes.
    if (!_isActive || !hitMask.Contains(other.GetGameObject().Layer()))
        return;
    // A hit outside play (before the first touch, after the end) is not lethal.
    const Tessel::Core::GameManager* game = Tessel::Core::GameManager::Instance();
    const bool inGame = game && game->CurrentState() == Tessel::Core::GameState::InGame;
    if (inGame && other.CompareTag("Player")) {
        // The hero is searched for upward from the collider, which may sit on a child object. The
        // kill comes before Die, so the hero receives a projectile that is still active.
        if (auto* player = other.GetGameObject().GetComponentInParent<Core::IPlayer>())
            player->KillByProjectile(*this);
    }
    Die();
}

void EnemyProjectile::Die() {
    // One end per launch: a second contact in the same step, or a contact and the end
    // of the lifetime, find the projectile inactive.
    if (!_isActive)
        return;
    // Cleared before the callback, so a contact raised while the object is being despawned cannot
    // end it twice.
    _isActive = false;
    // Read before the callback, which may hand the object back to the pool.
    const glm::vec3 where = GetTransform().Position();
    // The exchange empties the member before the call, so the callback runs once and the refs it
    // captured are not kept until the next launch.
    if (auto callback = std::exchange(_dieCallback, nullptr))
        callback();
    if (Core::PoolManager* pools = Core::PoolManager::Instance()) {
        if (Platform::ObjectPool* impacts = pools->ProjectileDiePool())
            impacts->Spawn(where, glm::quat(1, 0, 0, 0));
    }
}

}  // namespace Corvane::EnemySystem
