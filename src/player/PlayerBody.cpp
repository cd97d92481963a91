/*
 * Switches the enabled rigid bodies under the model from kinematic to simulated.
 */
#include "player/PlayerBody.h"

#include "platform/physics/RigidBody.h"

namespace Corvane::Player {

void PlayerBody::Die() {
    for (Platform::RigidBody* bone :
         GetGameObject().GetComponentsInChildren<Platform::RigidBody>()) {
        if (!bone->IsActiveAndEnabled())
            continue;
        // Must precede AddForce, since a kinematic body ignores forces.
        bone->SetIsKinematic(false);
        bone->SetUseGravity(true);
        bone->AddForce(glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

}  // namespace Corvane::Player
