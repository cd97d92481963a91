/*
 * Decides whether an enemy sees an object by narrowing in steps: CanSeeObject drops inactive
 * objects, then tests the view and the touch distance, and casts a ray only when one of them
 * holds. The cone lends its angle and range; without a cone only touch is left. Die switches off
 * the cone's object but leaves the reference set.
 */
#include "enemies/EnemyVision.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/effects/VisionCone.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

void EnemyVision::Describe(Platform::TypeBuilder<EnemyVision>& t) {
    t.Field("visionMask", &EnemyVision::visionMask)
        .Field("touchRange", &EnemyVision::touchRange)
        .Field("visionHeightAbove", &EnemyVision::visionHeightAbove)
        .Field("visionHeightBelow", &EnemyVision::visionHeightBelow)
        .Field("cone", &EnemyVision::cone);
}

bool EnemyVision::CanSeeObject(const Platform::GameObject& obj) const {
    if (!obj.ActiveInHierarchy())
        return false;
    const Platform::Transform& self = GetTransform();
    const glm::vec3 e = self.Position();
    const glm::vec3 o = obj.GetTransform().Position();
    // Height is dropped here but kept in r: an object 0.5 to the side and 2 above has h = 0.5 but
    // r of about 2.06, outside a touchRange of 1.
    const glm::vec3 d(o.x - e.x, 0.0f, o.z - e.z);
    const float h = glm::length(d);
    const float dy = o.y - e.y;
    const float r = glm::length(o - e);

    bool inView = false;
    const Platform::VisionCone* c = cone.Get();
    // The band and the range first: they turn most questions away before any angle.
    if (c && h < c->range && dy < visionHeightAbove && dy > -visionHeightBelow) {
        const glm::vec3 f = self.Forward();
        const float lengths = glm::length(f) * h;
        // angle < half  <=>  cos(angle) > cos(half), acos falling over -1..1; the cosine of
        // the half angle is taken in double so that a right angle stays a right angle.
        const double half = glm::radians(static_cast<double>(c->angle) * 0.5);
        // Straight above or below the enemy h is 0, and the cosine would divide by zero.
        if (lengths < 1e-15f) {
            inView = half > 0.0;  // the angle counts as 0
        } else {
            const double cosine =
                std::clamp(static_cast<double>(glm::dot(f, d)) / lengths, -1.0, 1.0);
            inView = half > 0.0 && cosine > std::cos(half);
        }
    }
    const bool touching = r < touchRange;
    if (!inView && !touching)
        return false;

    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (!world)
        return true;
    // The ray stays level and ends at the object's horizontal distance, so nothing behind the
    // object can block it.
    const glm::vec3 dir = h > 1e-5f ? d / h : glm::vec3(0.0f);
    Platform::RaycastHit hit;
    // Hitting nothing counts as seen, so the object itself need not be on visionMask.
    if (h <= 1e-5f || !world->Raycast(e, dir, hit, h, visionMask))
        return true;
    const Platform::Collider* first = hit.collider.Get();
    if (!first)
        return true;
    const Platform::GameObject& hitObject = first->GetGameObject();
    return &hitObject == &obj || hitObject.IsDescendantOf(&obj);
}

void EnemyVision::Die() {
    if (Platform::VisionCone* c = cone.Get())
        c->GetGameObject().SetActive(false);
}

}  // namespace Corvane::EnemySystem
