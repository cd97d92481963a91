#pragma once
// PlayerUI: the aim marker. After every frame's updates it moves the marker image toward
// the screen point of the target the aim has chosen (its interact point), with that
// target's sprite and colour; with nothing chosen, or while the hero leaps to a point,
// the idle marker shows instead. A win or a loss fades the marker display out over a
// quarter second of game time and then switches this object off for the rest of the
// scene.

#include "core/events/GameEvents.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::Player {

class PlayerAim;
class PlayerController;

class PlayerUI : public Platform::Component, public Tessel::Core::IGameStateListener {
public:
    static constexpr float kFollowRate = 20.0f;    // share of the way per second, capped at 1
    static constexpr float kFadeDuration = 0.25f;  // the fade at the end of the level

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<PlayerController> playerController;
    Platform::Ref<PlayerAim> playerAim;
    Platform::Ref<Platform::Image> aimPointUI;
    Platform::Ref<Platform::Image> aimPointUIIdle;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnGameStateChanged(Tessel::Core::GameState newState,
                            Tessel::Core::GameState oldState) override;

    static void Describe(Platform::TypeBuilder<PlayerUI>& t);

private:
    void ShowIdle(bool idle);

    Platform::Ref<Platform::Camera> _camera;
};

}  // namespace Corvane::Player
