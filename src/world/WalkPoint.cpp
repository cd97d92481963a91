/*
 * Resolves an aim hit to a set spot. The transform is read on each call, so moving the point
 * object moves the landing spot.
 */
#include "world/WalkPoint.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

void WalkPoint::Describe(Platform::TypeBuilder<WalkPoint>& t) {
    t.Field("aimSprite", &WalkPoint::aimSprite)
        .Field("aimColor", &WalkPoint::aimColor)
        .Field("point", &WalkPoint::point);
}

glm::vec3 WalkPoint::GetInteractPoint(const glm::vec3& /*hitPoint*/) {
    return point ? point->GetTransform().Position() : GetTransform().Position();
}

}  // namespace Corvane::World
