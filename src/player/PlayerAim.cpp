/*
 * Finds what the crosshair points at in each update. A sphere is cast along the ray through the
 * crosshair, the hits are filtered, and the target with the highest priority becomes the aim
 * result. The result outlives the frame, and comparing it with the new best target decides which
 * targets are told that they gained or lost the main place.
 */
#include "player/PlayerAim.h"

#include <algorithm>

#include "game/contracts/FindContract.h"
#include "platform/camera/Camera.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/ui/RectTransform.h"

namespace Corvane::Player {

void PlayerAim::Describe(Platform::TypeBuilder<PlayerAim>& t) {
    t.Field("debug", &PlayerAim::debug)
        .Field("aimPointUI", &PlayerAim::aimPointUI)
        .Field("aimLayer", &PlayerAim::aimLayer)
        .Field("obstacleLayer", &PlayerAim::obstacleLayer)
        .Field("minDistance", &PlayerAim::minDistance)
        .Field("maxDistance", &PlayerAim::maxDistance)
        .Field("sphereRadius", &PlayerAim::sphereRadius)
        .Field("offset", &PlayerAim::offset);
}

void PlayerAim::Awake() {
    _camera.Reset(Platform::Camera::Main(Services()));
}

bool PlayerAim::CrosshairRay(Platform::Ray& ray) {
    // Looked up again while the reference is empty, so a camera that turns up after Awake is still
    // found.
    if (!_camera)
        _camera.Reset(Platform::Camera::Main(Services()));
    const Platform::Camera* camera = _camera.Get();
    const Platform::RectTransform* crosshair = aimPointUI.Get();
    const auto point = crosshair ? crosshair->ScreenPosition() : std::nullopt;
    if (!camera || !point) {
        // The flag is not cleared here, so a lasting lack of camera or crosshair does not fill the
        // log every frame.
        if (!_warned) {
            _warned = true;
            Platform::Log::Warning(
                "{}: PlayerAim has {}; nothing is aimed at", GetGameObject().Path(),
                !camera ? "no main camera" : "no crosshair (aimPointUI) on a screen-space canvas");
        }
        return false;
    }
    ray = camera->ScreenPointToRay(*point);
    return true;
}

void PlayerAim::Update() {
    Platform::Ray ray;
    if (CrosshairRay(ray))
        Search(ray);
}

void PlayerAim::Search(const Platform::Ray& ray) {
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (!world)
        return;
    const int count = world->SphereCastNonAlloc(ray.origin, sphereRadius, ray.direction, _hits,
                                                maxDistance, aimLayer);

    std::size_t kept = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) && i < kMaxHits; ++i) {
        const Platform::RaycastHit& hit = _hits[i];
        if (!hit.collider)
            continue;
        // A hit at exactly minDistance is dropped too.
        if (!(hit.distance > minDistance))
            continue;
        // The line starts at the ray's origin, so cover is judged from the view and not from the
        // player's body.
        if (world->Linecast(ray.origin, hit.point, obstacleLayer))
            continue;
        Core::IAimTarget* target = Core::FindContract<Core::IAimTarget>(hit);
        if (!target)
            continue;  // nothing to rank it by
        // The index leads back to the full hit after sorting, and the priority is read once so
        // that it cannot change during the sort.
        _candidates[kept++] = {i, target, target->Priority()};
    }
    // Stable, so equal priorities keep the order of the cast's hits: with 1, 3, 3 the second hit
    // wins.
    std::stable_sort(
        _candidates.begin(), _candidates.begin() + kept,
        [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });

    Core::AimResult& result = _nearestAimResult;
    if (kept == 0) {
        result.IsActive = false;
        // The target stays in the result while IsActive is false, so aiming at it again takes the
        // same-target branch below, which tells it that it is main once more.
        if (Core::IAimTarget* last = result.AimTarget.Get())
            last->SetAsMainTarget(false);
        return;
    }
    const Candidate& best = _candidates[0];
    if (result.AimTarget.Get() == best.target) {
        result.Hit = _hits[best.hit];
        if (!result.IsActive)
            best.target->SetAsMainTarget(true);
    } else {
        // The old target is released before the new one is told, so the two are not both main.
        if (Core::IAimTarget* last = result.AimTarget.Get())
            last->SetAsMainTarget(false);
        result.Hit = _hits[best.hit];
        result.AimTarget.Reset(best.target);
        best.target->SetAsMainTarget(true);
    }
    // Set last, because the same-target branch needs the previous value.
    result.IsActive = true;
}

}  // namespace Corvane::Player
