/*
 * Hands the target's world position to an aim solver in LateUpdate; Awake looks for the solver on
 * the same object when none is assigned.
 */
#include "platform/animation/AimController.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

void AimController::Describe(TypeBuilder<AimController>& t) {
    t.Field("ik", &AimController::ik).Field("target", &AimController::target);
}

void AimController::Awake() {
    if (!ik)
        ik.Reset(GetGameObject().GetComponent<AimIK>());
}

void AimController::LateUpdate() {
    // Both references are resolved per call, so a target set or cleared between frames counts from
    // the next one.
    AimIK* solver = ik.Get();
    GameObject* t = target.Get();
    if (solver && t)
        solver->Solve(t->GetTransform().Position());
}

}  // namespace Platform
