#pragma once
// AimController: drives an AimIK solver at a target object every frame, after the
// animators. Switched off (or with no target) it stops aiming and the bone keeps its
// animated pose.

#include "platform/animation/AimIK.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class AimController : public Component {
public:
    static void Describe(TypeBuilder<AimController>& t);

    Ref<AimIK> ik;           // unset: the AimIK on this object, taken at creation
    Ref<GameObject> target;  // what to aim at

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Platform
