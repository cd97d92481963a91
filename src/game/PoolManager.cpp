/*
 * Gives the level scene's two object pools one shared access point. Awake puts this manager in the
 * instance slot, Instance reads it and OnDestroy clears it, so callers must expect null outside
 * that span.
 */
#include "game/PoolManager.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::Core {

PoolManager* PoolManager::Instance() {
    return Platform::InstanceSlot<PoolManager>::Get();
}

void PoolManager::Describe(Platform::TypeBuilder<PoolManager>& t) {
    t.Field("enemyProjectilePool", &PoolManager::enemyProjectilePool)
        .Field("projectileDiePool", &PoolManager::projectileDiePool);
}

void PoolManager::Awake() {
    Platform::InstanceSlot<PoolManager>::Set(this);
}

void PoolManager::OnDestroy() {
    Platform::InstanceSlot<PoolManager>::Clear(this);
}

}  // namespace Corvane::Core
