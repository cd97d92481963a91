#pragma once
// The look-up of a contract (IAimTarget, IWebShoot, or any component type) on a physics
// hit: the hit object first, then its ancestors; the first one found wins. Inactive
// objects are passed by, as the physics never reports them.

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace Corvane::Core {

template <typename T>
T* FindContract(const Platform::GameObject* object) {
    return object ? object->GetComponentInParent<T>() : nullptr;
}

template <typename T>
T* FindContract(const Platform::RaycastHit& hit) {
    return FindContract<T>(hit.HitObject());
}

}  // namespace Corvane::Core
