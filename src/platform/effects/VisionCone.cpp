/*
 * Describes the cone's fields and tests points against the fan, flattened to XZ, by distance first
 * and then by angle.
 */
#include "platform/effects/VisionCone.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace Platform {

void VisionCone::Describe(TypeBuilder<VisionCone>& t) {
    t.Field("angle", &VisionCone::angle)
        .Field("range", &VisionCone::range)
        .Field("color", &VisionCone::color)
        .Field("shown", &VisionCone::shown);
}

bool VisionCone::Contains(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    glm::vec3 to = world - t.Position();
    glm::vec2 flat(to.x, to.z);
    if (glm::length(flat) > static_cast<float>(range))
        return false;
    // Directly above or below there is no direction to compare, so the point counts as inside.
    if (glm::dot(flat, flat) == 0.0f)
        return true;
    glm::vec3 f = t.Forward();
    glm::vec2 forward(f.x, f.z);
    if (glm::dot(forward, forward) == 0.0f)
        return false;
    // An angle of 90 accepts up to 45 degrees either side.
    return Math::Angle(forward, flat) <= static_cast<float>(angle) * 0.5f;
}

}  // namespace Platform
