/*
 * Projects points onto the segment from starPoint to endPoint. GetInteractPoint serves aim hits
 * and stays silent about a missing end, while FindPointOnPath goes through CanSteer, which logs it
 * once.
 */
#include "world/WalkPath.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

void WalkPath::Describe(Platform::TypeBuilder<WalkPath>& t) {
    t.Field("aimSprite", &WalkPath::aimSprite)
        .Field("aimColor", &WalkPath::aimColor)
        .Field("starPoint", &WalkPath::starPoint)
        .Field("endPoint", &WalkPath::endPoint);
}

// Measures how far pnt lies along the segment and clamps that to its length. From (0, 0, 0) to
// (10, 0, 0), the point (4, 3, 0) gives t = 4 and (4, 0, 0); x = 14 is clamped to the end at 10.
glm::vec3 WalkPath::NearestPointOnFiniteLine(const glm::vec3& start, const glm::vec3& end,
                                             const glm::vec3& pnt) {
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    // A zero direction makes the dot product zero, so t is 0 and start is returned.
    const glm::vec3 u = len > 1e-5f ? d / len : glm::vec3(0.0f);
    const float t = std::clamp(glm::dot(pnt - start, u), 0.0f, len);
    return start + u * t;
}

bool WalkPath::HasBothEnds() const {
    return starPoint && endPoint;
}

bool WalkPath::CanSteer() {
    if (HasBothEnds())
        return true;
    WarnMissingEnd();
    return false;
}

// One flag covers both ends, and when both are unset the message names starPoint.
void WalkPath::WarnMissingEnd() {
    if (_warnedMissingEnd)
        return;
    _warnedMissingEnd = true;
    Platform::Log::Warning("WalkPath \"{}\": {} is not set, the hero is not steered along it",
                           GetGameObject().Path(), starPoint ? "endPoint" : "starPoint");
}

glm::vec3 WalkPath::GetInteractPoint(const glm::vec3& hitPoint) {
    const glm::vec3 q(hitPoint.x, GetTransform().Position().y, hitPoint.z);
    if (!HasBothEnds())
        return q;
    return NearestPointOnFiniteLine(starPoint->GetTransform().Position(),
                                    endPoint->GetTransform().Position(), q);
}

glm::vec3 WalkPath::FindPointOnPath(const glm::vec3& point) {
    if (!CanSteer())
        return point;
    return NearestPointOnFiniteLine(starPoint->GetTransform().Position(),
                                    endPoint->GetTransform().Position(), point);
}

}  // namespace Corvane::World
