/*
 * Runs the ground test from Update through SetIsGrounded to Land, and fills an unset health
 * reference at creation. A derived class that overrides Awake or Update must call these versions,
 * or the lookup or the ground test stops.
 */
#include "gameplay/Character.h"

#include "gameplay/Health.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::Gameplay {

void Character::Describe(Platform::TypeBuilder<Character>& t) {
    t.Field("health", &Character::health)
        .Field("moveSpeed", &Character::moveSpeed)
        .Field("rotateSpeed", &Character::rotateSpeed)
        .Field("groundLayer", &Character::groundLayer)
        .Field("feetRadius", &Character::feetRadius)
        .Field("gravity", &Character::gravity);
}

void Character::Awake() {
    if (!health)
        health.Reset(GetGameObject().GetComponent<Health>());
}

void Character::Update() {
    // Without a physics world the character counts as off the ground.
    bool grounded = false;
    if (Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this))
        grounded = world->CheckSphere(GetTransform().Position(), feetRadius, groundLayer);
    SetIsGrounded(grounded);
}

void Character::SetIsGrounded(bool grounded) {
    // Unchanged results stop here, so Land runs once per touchdown and not on every grounded
    // frame.
    if (grounded == _isGrounded)
        return;
    if (grounded)
        Land();
    _isGrounded = grounded;
}

void Character::Land() {
    Platform::Log::Info("Land");
}

}  // namespace Tessel::Gameplay
