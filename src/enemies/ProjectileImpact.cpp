/*
 * Times a pooled impact effect: OnSpawn restarts the clock and the particles, and Update counts
 * game time until the effect goes back to its pool. _shown marks the span between the two, so
 * Update is idle outside it.
 */
#include "enemies/ProjectileImpact.h"

#include <vector>

#include "game/PoolManager.h"
#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

void ProjectileImpact::Describe(Platform::TypeBuilder<ProjectileImpact>& t) {
    t.Field("lifetime", &ProjectileImpact::lifetime);
}

void ProjectileImpact::OnSpawn() {
    // A pooled object is used again, so the age of its last showing must go.
    _age = 0.0f;
    _shown = true;
    std::vector<Platform::ParticleSystem*> systems;
    GetGameObject().GetComponentsInChildren(systems, true);
    for (Platform::ParticleSystem* s : systems)
        s->Play();
}

void ProjectileImpact::Update() {
    if (!_shown)
        return;
    _age += Platform::Engine::Clock().DeltaTime();
    if (_age < lifetime)
        return;
    _shown = false;
    Core::PoolManager* pools = Core::PoolManager::Instance();
    Platform::ObjectPool* pool = pools ? pools->ProjectileDiePool() : nullptr;
    // An effect that this pool has not handed out is left alone.
    if (pool && pool->IsSpawned(&GetGameObject()))
        pool->Despawn(&GetGameObject());
}

}  // namespace Corvane::EnemySystem
