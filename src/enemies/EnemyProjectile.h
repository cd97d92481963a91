#pragma once
// EnemyProjectile: an enemy's bullet, taken from the level's pool. It flies straight at
// `_speed` times the hero's slow-motion factor, re-read every physics step, draws a short
// trail and kills the hero on contact. It ends at the first thing it touches or after
// maxLifeTime seconds of game time, whichever comes first, exactly once per launch: it
// goes back to its pool and leaves one impact effect.
//
// The flight is swept: each physics step casts the projectile's sphere along the step's
// travel before moving, so it stops at the hero or a wall whatever the frame time (the
// engine splits long frames into fixed steps), never tunnelling through them. hitMask is
// what a shot can hit, by sweep or by contact; the shooter's own layer stays out of it.

#include <functional>

#include <glm/glm.hpp>

#include "platform/physics/CollisionListener.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class LineRenderer;
class RigidBody;
}  // namespace Platform
namespace Corvane::Core {
class IPlayer;
}

namespace Corvane::EnemySystem {

class EnemyProjectile : public Platform::Component, public Platform::ICollisionListener {
public:
    float maxLifeTime = 10.0f;  // seconds of game time
    Platform::Ref<Platform::RigidBody> rb;
    Platform::Ref<Platform::LineRenderer> lineRenderer;
    float radius = 0.1f;  // units: the swept sphere
    Platform::LayerMask hitMask = Platform::LayerMask::All();

    bool IsActive() const { return _isActive; }
    float LifeTimer() const { return _lifeTimer; }
    const glm::vec3& Direction() const { return _dir; }

    void Shoot(Core::IPlayer& playerController, const glm::vec3& dir, float speed,
               std::function<void()> callback);

    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    static void Describe(Platform::TypeBuilder<EnemyProjectile>& t);

private:
    void HitCollider(Platform::Collider& other);
    void Die();

    Platform::Ref<Core::IPlayer> _playerController;
    std::function<void()> _dieCallback;
    glm::vec3 _dir{0.0f};
    float _speed = 0.0f;
    float _lifeTimer = 0.0f;
    bool _isActive = false;
};

}  // namespace Corvane::EnemySystem
