#pragma once
// PlayerAim: decides once a frame which aimable object the player points at. The search
// looks from the main camera through the on-screen crosshair (aimPointUI, its pivot in
// window pixels, read anew every frame): one sphere cast of sphereRadius up to
// maxDistance against aimLayer, at most kMaxHits candidates, each kept only when farther
// than minDistance and in clear view (no obstacleLayer collider on the segment from the
// ray's origin to its hit point), then ranked by its target's Priority, highest first,
// stably (equal priorities keep the cast's order; distance never decides). The winner is
// marked (SetAsMainTarget) and recorded in NearestAimResult, which is rewritten in place.
//
// A collider on aimLayer whose object and ancestors carry no IAimTarget has no rank and
// is passed by. When nothing is kept the record turns inactive but keeps its last
// target and hit, and that target is unmarked.

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

#include "game/contracts/AimResult.h"
#include "platform/math/Ray.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {
class Camera;
class RectTransform;
}  // namespace Platform

namespace Corvane::Player {

class PlayerAim : public Platform::Component {
public:
    static constexpr std::size_t kMaxHits = 10;

    static void Describe(Platform::TypeBuilder<PlayerAim>& t);

    bool debug = true;  // editor aid (the search ray); no effect on play
    Platform::Ref<Platform::RectTransform> aimPointUI;  // the on-screen crosshair
    Platform::LayerMask aimLayer = Platform::LayerMask::None();
    Platform::LayerMask obstacleLayer = Platform::LayerMask::None();
    float minDistance = 0.0f;            // hits not farther than this are ignored (metres)
    float maxDistance = 50.0f;           // how far the sphere is cast (metres)
    float sphereRadius = 1.0f;           // radius of the cast sphere (metres)
    glm::vec3 offset{0.0f, 0.5f, 0.0f};  // kept for content; the search does not use it

    const Core::AimResult& NearestAimResult() const { return _nearestAimResult; }

    // One search: from `ray` (the crosshair's ray; tests and benchmarks pass their own).
    void Search(const Platform::Ray& ray);
    // The crosshair's ray from the main camera; false when there is no camera or the
    // crosshair is not on a screen-space canvas.
    bool CrosshairRay(Platform::Ray& ray);

    void Awake() override;
    void Update() override;

private:
    struct Candidate {
        std::size_t hit = 0;
        Core::IAimTarget* target = nullptr;
        int priority = 0;
    };

    Platform::Ref<Platform::Camera> _camera;
    Core::AimResult _nearestAimResult;
    std::array<Platform::RaycastHit, kMaxHits> _hits;
    std::array<Candidate, kMaxHits> _candidates;
    bool _warned = false;
};

}  // namespace Corvane::Player
