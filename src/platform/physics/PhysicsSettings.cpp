#include "platform/physics/PhysicsSettings.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& t) {
    t.Field("gravity", &PhysicsSettings::gravity)
        .Field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
}

void PhysicsSettings::OnEnable() {
    _world = PhysicsWorldOf(GetGameObject());
    Apply();
}

void PhysicsSettings::OnDisable() {
    if (!_world)
        return;
    _world->SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    _world->ResetLayerCollisions();
    _world->SetQueriesHitTriggers(true);
    _world = nullptr;
}

void PhysicsSettings::Apply() {
    if (!_world)
        return;
    _world->SetGravity(gravity);
    _world->SetQueriesHitTriggers(queriesHitTriggers);
    _world->ResetLayerCollisions();
    for (const LayerPair& p : ignoreLayerCollisions)
        _world->IgnoreLayerCollision(p.a, p.b, true);
}

}  // namespace Platform
