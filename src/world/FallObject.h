#pragma once
// FallObject: a heavy object held in place above the enemies (its rigid body kinematic,
// as the level sets it) until Die() releases it to the physics. From then on every new
// contact with an object tagged "Enemy" kills that enemy, during the fall and after it
// has landed; contacts with anything else are ignored.

#include "platform/physics/CollisionListener.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class FallObject : public Platform::Component, public Platform::ICollisionListener {
public:
    static constexpr const char* kEnemyTag = "Enemy";

    Platform::Ref<Platform::RigidBody> rb;

    // Lets the physics move the object (gravity, collisions). Never held again.
    void Die();
    bool IsReleased() const { return _released; }

    void OnCollisionEnter(const Platform::Collision& collision) override;

    static void Describe(Platform::TypeBuilder<FallObject>& t);

private:
    bool _released = false;
    bool _warnedNoBody = false;
};

}  // namespace Corvane::World
