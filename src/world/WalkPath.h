#pragma once
// world: the level's objects that the hero leaps to, picks up or dies on. This folder owns
// the walk targets (walk paths, walk points, moving walk points), money bills, the test
// aim target, the hero's pickup component (PlayerInteraction) and the lasers.
//
// WalkPath: a straight walkway between two end points. The hero leaps onto it (its own
// object carries the collider the aim and the hero's walk-path probe find) and, standing
// on it, is steered along it. Priority 0.

#include <string>

#include <glm/glm.hpp>

#include "game/contracts/IAimTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::World {

class WalkPath : public Platform::Component, public Core::IAimTarget {
public:
    static constexpr int kPriority = 0;

    std::string aimSprite;
    glm::vec4 aimColor{1.0f};
    Platform::Ref<Platform::GameObject> starPoint;
    Platform::Ref<Platform::GameObject> endPoint;

    int Priority() const override { return kPriority; }
    const std::string& AimSprite() const override { return aimSprite; }
    glm::vec4 AimColor() const override { return aimColor; }
    bool IsMainTarget() const override { return _isMainTarget; }
    void SetAsMainTarget(bool value) override { _isMainTarget = value; }

    // The landing point for an aim hit: the hit moved to the path object's own height,
    // then the nearest point of the walkway to it (the moved hit itself while an end is
    // unset).
    glm::vec3 GetInteractPoint(const glm::vec3& hitPoint) override;
    // The point of the walkway nearest to `point`, height unchanged. Needs both ends: with
    // one unset it answers `point` itself and warns once.
    glm::vec3 FindPointOnPath(const glm::vec3& point);
    // Both ends are set. A path without them is not one to steer along; the first time it
    // is asked about that, it says so once.
    bool HasBothEnds() const;
    bool CanSteer();

    // The point of the segment start..end nearest to pnt; `start` for a degenerate segment
    // (ends 1e-5 or less apart).
    static glm::vec3 NearestPointOnFiniteLine(const glm::vec3& start, const glm::vec3& end,
                                              const glm::vec3& pnt);

    static void Describe(Platform::TypeBuilder<WalkPath>& t);

private:
    void WarnMissingEnd();

    bool _isMainTarget = false;
    bool _warnedMissingEnd = false;
};

}  // namespace Corvane::World
