#pragma once
// PlayerInput: reads the on-screen joystick and the aim button for the hero. Every frame
// it turns the joystick's deflection into a walking direction on the ground plane
// relative to the main camera (InputsBasedOnCamera: length 0..1, y = 0), relays presses
// of the aim button as OnAimButtonPressed, and starts the game on the first joystick push
// (length 0.2 or more) or the first press. The level manager is looked up when the game
// is started, not when the hero is created: the hero may be created before it.

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {
class AimButton;
class Camera;
class Joystick;
}  // namespace Platform

namespace Corvane::Player {

class PlayerInput : public Platform::Component {
public:
    static void Describe(Platform::TypeBuilder<PlayerInput>& t);

    Platform::Ref<Platform::Joystick> joystick;         // deflection -1..1 on each axis
    Platform::Ref<Platform::GameObject> moveAimVisual;  // optional marker ahead of the hero
    Platform::Ref<Platform::AimButton> aimButton;

    // (horizontal deflection, 0, vertical deflection), read from the joystick now.
    glm::vec3 JoystickInput() const;
    // This frame's camera-relative walking direction.
    const glm::vec3& InputsBasedOnCamera() const { return _inputsBasedOnCamera; }
    bool HasGameStarted() const { return _hasGameStarted; }

    // Raised on each press of the aim button, before the press may start the game.
    Platform::Event<> OnAimButtonPressed;

    void Awake() override;
    void Update() override;

private:
    void StartGameOnce();
    Platform::GameObject* CameraTransform();

    Platform::Ref<Platform::Camera> _camera;
    bool _hasGameStarted = false;
    bool _hasAimButton = false;
    glm::vec3 _inputsBasedOnCamera{0.0f};
};

}  // namespace Corvane::Player
