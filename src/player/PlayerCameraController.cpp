/*
 * Splits following and obstacle avoidance between two callbacks. Awake records the rig's offset
 * and the camera's rest place, Update picks a depth from a sphere sweep and glides the camera
 * toward it in rig space, and LateUpdate moves the rig to the hero. Both records depend on Awake
 * running first.
 */
#include "player/PlayerCameraController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/camera/VirtualCamera.h"
#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Clock.h"
#include "player/PlayerController.h"

namespace Corvane::Player {

void PlayerCameraController::Describe(Platform::TypeBuilder<PlayerCameraController>& t) {
    t.Field("obstacleLayer", &PlayerCameraController::obstacleLayer)
        .Field("minDistance", &PlayerCameraController::minDistance)
        .Field("maxDistance", &PlayerCameraController::maxDistance)
        .Field("cameraRadius", &PlayerCameraController::cameraRadius)
        .Field("yOffset", &PlayerCameraController::yOffset)
        .Field("adjustDstSmooth", &PlayerCameraController::adjustDstSmooth)
        .Field("virtualCamera", &PlayerCameraController::virtualCamera)
        .Field("playerController", &PlayerCameraController::playerController);
}

void PlayerCameraController::Awake() {
    Platform::Transform& rig = GetTransform();
    // Read before the rig is detached; afterwards the local position would be the world position,
    // not the offset from the hero.
    _localOffset = rig.LocalPosition();
    // The rig follows the hero by its own placement from now on, not as a child.
    GetGameObject().SetParent(nullptr, true);
    if (Platform::VirtualCamera* camera = virtualCamera.Get())
        _startPos = rig.InverseTransformPoint(camera->GetTransform().Position());
}

void PlayerCameraController::Update() {
    PlayerController* player = playerController.Get();
    Platform::VirtualCamera* camera = virtualCamera.Get();
    if (!player || !camera)
        return;
    const Platform::Transform& rig = GetTransform();
    const glm::vec3 c = rig.TransformPoint(_startPos);
    const glm::vec3 target = player->GetTransform().Position() + glm::vec3(0.0f, yOffset, 0.0f);
    const glm::vec3 toCamera = c - target;
    const float length = glm::length(toCamera);
    // Guards the division when the rest place coincides with the target.
    const glm::vec3 direction = length > 1e-5f ? toCamera / length : glm::vec3(0.0f);

    Platform::RaycastHit hit;
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (world && world->SphereCast(target, cameraRadius, direction, hit, length, obstacleLayer)) {
        // Depths are negative, so the hit distance changes sign. With limits -6 and -2, a hit at 3
        // gives -3, one at 8 is held at -6 and one at 1 at -2.
        _distance = -hit.distance;
        if (_distance < maxDistance)
            _distance = maxDistance;
        else if (_distance > minDistance)
            _distance = minDistance;
    } else {
        _distance = maxDistance;
    }

    const float dt = Services().Get<Platform::Clock>().DeltaTime();
    // At 20 per second a 0.02 s frame closes 0.4 of the gap; from 0.05 s on the clamp lands
    // exactly on the goal instead of overshooting. The goal has x and y 0, so sideways offset
    // fades too.
    const float k = std::clamp(dt * adjustDstSmooth, 0.0f, 1.0f);
    Platform::Transform& cameraTransform = camera->GetTransform();
    const glm::vec3 place = rig.InverseTransformPoint(cameraTransform.Position());
    cameraTransform.SetPosition(
        rig.TransformPoint(place + (glm::vec3(0.0f, 0.0f, _distance) - place) * k));
}

void PlayerCameraController::LateUpdate() {
    if (PlayerController* player = playerController.Get())
        GetTransform().SetPosition(player->GetTransform().Position() + _localOffset);
}

}  // namespace Corvane::Player
