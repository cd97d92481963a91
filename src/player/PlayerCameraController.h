#pragma once
// PlayerCameraController: the camera rig that follows the hero. The rig keeps its scene
// offset from the hero and its scene orientation (it never turns); its child, the
// virtual camera, rests at its scene place relative to the rig. Every frame a sphere is
// swept from just above the hero toward that rest place and, on a hit, the virtual
// camera is drawn in along the rig's depth axis (its local z) so that the obstacle does
// not hide the hero; it glides back when the view is clear.
//
// Depths are local z of the virtual camera in rig space: with the camera behind the rig
// they are negative, maxDistance the farther limit and minDistance the nearer one.

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {
class VirtualCamera;
}

namespace Corvane::Player {

class PlayerController;

class PlayerCameraController : public Platform::Component {
public:
    static void Describe(Platform::TypeBuilder<PlayerCameraController>& t);

    Platform::LayerMask obstacleLayer = Platform::LayerMask::None();  // what blocks the view
    float minDistance = 5.0f;       // upper limit of the depth on a hit
    float maxDistance = 5.0f;       // lower limit on a hit, and the depth without one
    float cameraRadius = 0.2f;      // radius of the swept sphere (metres)
    float yOffset = 0.5f;           // height above the hero of the view's target (metres)
    float adjustDstSmooth = 20.0f;  // glide rate: fraction of the gap per second
    Platform::Ref<Platform::VirtualCamera> virtualCamera;
    Platform::Ref<PlayerController> playerController;

    // The depth the camera heads for.
    float TargetDistance() const { return _distance; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    glm::vec3 _localOffset{0.0f};  // the rig's offset from the hero
    glm::vec3 _startPos{0.0f};     // the virtual camera's rest place in rig space
    float _distance = 0.0f;
};

}  // namespace Corvane::Player
