/*
 * Carries a scene's physics values into the physics world of its game object. OnEnable looks the
 * world up, keeps the pointer and applies the fields; OnDisable puts the defaults back and drops
 * the pointer. That pointer doubles as the enabled mark, so Apply does nothing before OnEnable or
 * after OnDisable.
 */
#include "platform/physics/PhysicsSettings.h"

#include <array>

#include "platform/data/FieldCodec.h"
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
    std::array<std::uint32_t, kLayerCount> masks;
    masks.fill(kAllLayers);
    for (const LayerPair& p : ignoreLayerCollisions) {
        if (p.a < 0 || p.a >= kLayerCount || p.b < 0 || p.b >= kLayerCount)
            continue;  // content refuses these; code that sets them gets nothing
        // The pair [8, 9] clears bit 9 in masks[8] and bit 8 in masks[9].
        masks[static_cast<std::size_t>(p.a)] &= ~(1u << p.b);
        masks[static_cast<std::size_t>(p.b)] &= ~(1u << p.a);
    }
    _world->SetLayerCollisionMasks(masks);
}

}  // namespace Platform
