/*
 * Keeps a platform disabled until the first landing: Awake switches it off and OnJumpOn switches
 * it on. They share _jumpedOn, so either may run first.
 */
#include "world/WalkPointMoving.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

void WalkPointMoving::Describe(Platform::TypeBuilder<WalkPointMoving>& t) {
    t.Field("aimSprite", &WalkPointMoving::aimSprite)
        .Field("aimColor", &WalkPointMoving::aimColor)
        .Field("movingPlatform", &WalkPointMoving::movingPlatform)
        .Field("point", &WalkPointMoving::point);
}

void WalkPointMoving::Awake() {
    if (!movingPlatform) {
        Platform::Log::Warning("WalkPointMoving \"{}\": no movingPlatform, the spot never moves",
                               GetGameObject().Path());
        return;
    }
    // After an earlier OnJumpOn, disabling here would stop a platform that should already be
    // moving.
    if (!_jumpedOn)
        movingPlatform->SetEnabled(false);
}

// Gives the spot's position at the moment of the call; a caller that needs to follow a moving spot
// has to ask again.
glm::vec3 WalkPointMoving::GetInteractPoint(const glm::vec3& /*hitPoint*/) {
    return point ? point->GetTransform().Position() : GetTransform().Position();
}

void WalkPointMoving::OnJumpOn() {
    // Recorded before the platform check, so HasJumpedOn is true even without a platform.
    _jumpedOn = true;
    if (!movingPlatform)
        return;
    movingPlatform->SetEnabled(true);
    movingPlatform->SetTranslationSpeedFactor(1.0f);
}

}  // namespace Corvane::World
