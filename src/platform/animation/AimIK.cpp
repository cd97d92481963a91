/*
 * Turns one bone so that a local axis points at a world position, writing the result straight to
 * the bone's transform.
 */
#include "platform/animation/AimIK.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

void AimIK::Describe(TypeBuilder<AimIK>& t) {
    t.Field("bone", &AimIK::bone)
        .Field("axis", &AimIK::axis)
        .Field("positionWeight", &AimIK::positionWeight);
}

void AimIK::Solve(const glm::vec3& target) {
    GameObject* b = bone.Get();
    Transform& tr = b ? b->GetTransform() : GetTransform();
    const float w = glm::clamp(positionWeight, 0.0f, 1.0f);
    // An axis of almost no length has no direction to normalize; the same holds below for a target
    // that sits on the bone.
    if (w <= 0.0f || glm::length(axis) < 1e-6f)
        return;
    const glm::vec3 toTarget = target - tr.Position();
    if (glm::length(toTarget) < 1e-5f)
        return;
    const glm::quat rotation = tr.Rotation();
    const glm::vec3 current = glm::normalize(rotation * glm::normalize(axis));
    const glm::vec3 wanted = glm::normalize(toTarget);
    // The shortest turn from where the axis points now to the target.
    const glm::quat turn(current, wanted);
    // The turn is in world space, so it multiplies from the left. With weight 0.5 a target 90
    // degrees off turns the bone by 45.
    tr.SetRotation(glm::slerp(rotation, turn * rotation, w));
}

}  // namespace Platform
