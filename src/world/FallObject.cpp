/*
 * Releases a held rigid body to the physics on request and passes the deaths of enemies it touches
 * on to the enemies themselves.
 */
#include "world/FallObject.h"

#include "enemies/Enemy.h"
#include "game/contracts/FindContract.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

void FallObject::Die() {
    // Set before the body check, so IsReleased reports that Die was called even when there is no
    // body to fall.
    _released = true;
    Platform::RigidBody* body = rb.Get();
    if (!body) {
        // Repeated calls without a body warn only once.
        if (!_warnedNoBody)
            Platform::Log::Warning("FallObject \"{}\": rb is not set, nothing falls",
                                   GetGameObject().Name());
        _warnedNoBody = true;
        return;
    }
    body->SetIsKinematic(false);
}

void FallObject::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::GameObject* other = collision.gameObject;
    // An object tagged "Enemy" with no enemy above it is scenery to a falling object.
    if (!other || !other->CompareTag(kEnemyTag))
        return;
    // The tag test comes first, so the search for an enemy runs only for tagged objects.
    if (EnemySystem::Enemy* enemy = Core::FindContract<EnemySystem::Enemy>(other))
        enemy->DieFallObject(this);
}

void FallObject::Describe(Platform::TypeBuilder<FallObject>& t) {
    t.Field("rb", &FallObject::rb);
}

}  // namespace Corvane::World
