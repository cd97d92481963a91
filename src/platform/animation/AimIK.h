#pragma once
// AimIK: a one-bone aim solver. It turns `bone` so that its local `axis` points at a
// world point, blended with the animated pose by positionWeight (0: the animation as it
// is, 1: fully aimed). It solves only when asked (AimController, after the animators have
// posed the bone, in LateUpdate), so a solver nobody drives leaves the pose alone.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class AimIK : public Component {
public:
    static void Describe(TypeBuilder<AimIK>& t);

    Ref<GameObject> bone;              // the joint that turns; unset: this object
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // bone-local direction that should point at the target
    float positionWeight = 0.0f;       // 0..1, clamped when solving

    // Turns the bone toward `target` (world), by positionWeight of the way.
    void Solve(const glm::vec3& target);
};

}  // namespace Platform
