/*
 * Eases the aim marker across the screen toward the chosen target and swaps it for the idle marker
 * when there is none. LateUpdate reads the result held by PlayerAim, picks the marker through
 * ShowIdle, then updates position, sprite and colour. Separately, the game state bus calls
 * OnGameStateChanged, which ends the display.
 */
#include "player/PlayerUI.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerAim.h"
#include "player/PlayerController.h"

namespace Corvane::Player {

using Tessel::Core::GameState;
using Tessel::Core::GameStateEvent;

void PlayerUI::Awake() {
    _camera.Reset(Platform::Camera::Main(Services()));
}

void PlayerUI::OnEnable() {
    // Stays on the bus while switched off; leaves it only when destroyed.
    GameStateEvent::AddListener(this);
}

void PlayerUI::OnDestroy() {
    GameStateEvent::RemoveListener(this);
}

// Gives the two markers opposite states in one call so that they cannot both be left on; either
// reference may be empty.
void PlayerUI::ShowIdle(bool idle) {
    if (Platform::Image* marker = aimPointUIIdle.Get())
        marker->GetGameObject().SetActive(idle);
    if (Platform::Image* marker = aimPointUI.Get())
        marker->GetGameObject().SetActive(!idle);
}

void PlayerUI::LateUpdate() {
    const PlayerAim* aim = playerAim.Get();
    if (!_camera)
        _camera.Reset(Platform::Camera::Main(Services()));
    PlayerController* player = playerController.Get();
    const bool leaping = player && player->PlayerJumpToPointState().IsStateActive();
    // Stays null without an aim component, without an active result or with an empty target
    // reference, so the single test below covers all three.
    Core::IAimTarget* target =
        aim && aim->NearestAimResult().IsActive ? aim->NearestAimResult().AimTarget.Get() : nullptr;
    if (!target || leaping) {
        ShowIdle(true);
        return;
    }
    ShowIdle(false);
    Platform::Image* marker = aimPointUI.Get();
    const Platform::Camera* camera = _camera.Get();
    if (!marker || !camera)
        return;
    const glm::vec3 point = target->GetInteractPoint(aim->NearestAimResult().Hit.point);
    const glm::vec2 screen = glm::vec2(camera->WorldToScreenPoint(point));
    auto* rect = Platform::RectTransform::Of(marker->GetGameObject());
    if (!rect)
        return;
    const float dt = Services().Get<Platform::Clock>().DeltaTime();
    // At 60 frames a second this is 20 / 60, a third of the remaining distance per frame. From
    // 0.05 s per frame upward it is capped at 1, so a slow frame lands on the target instead of
    // overshooting it.
    const float k = std::min(kFollowRate * dt, 1.0f);
    // With no screen position yet, the start equals the goal and the marker appears directly on
    // the target.
    const glm::vec2 p = rect->ScreenPosition().value_or(screen);
    rect->SetScreenPosition(p + (screen - p) * k);
    // A target without a picture of its own keeps the marker's.
    if (!target->AimSprite().empty())
        marker->sprite = target->AimSprite();
    marker->color = target->AimColor();
}

void PlayerUI::OnGameStateChanged(GameState newState, GameState) {
    if (newState != GameState::Win && newState != GameState::Lose)
        return;
    Platform::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        // With no group to fade there is nothing to wait for, so the object goes off at once.
        GetGameObject().SetActive(false);
        return;
    }
    // The callback captures a reference to the object instead of this, and tests it when the fade
    // ends.
    Platform::Ref<Platform::GameObject> self(&GetGameObject());
    Platform::Tweens::Fade(*group, 0.0f, kFadeDuration)->OnComplete([self] {
        if (Platform::GameObject* o = self.Get())
            o->SetActive(false);
    });
}

void PlayerUI::Describe(Platform::TypeBuilder<PlayerUI>& t) {
    t.Field("canvasGroup", &PlayerUI::canvasGroup)
        .Field("playerController", &PlayerUI::playerController)
        .Field("playerAim", &PlayerUI::playerAim)
        .Field("aimPointUI", &PlayerUI::aimPointUI)
        .Field("aimPointUIIdle", &PlayerUI::aimPointUIIdle);
}

}  // namespace Corvane::Player
