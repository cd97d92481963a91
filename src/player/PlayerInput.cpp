/*
 * Turns the joystick into a camera-relative walking vector and relays aim presses. Update handles
 * the button first, then the start of the game, then the direction, and last the marker, which
 * uses the direction just computed. Finding the camera and starting the game are both retried
 * until they succeed.
 */
#include "player/PlayerInput.h"

#include <glm/geometric.hpp>

#include "game/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/controls/Joystick.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"

namespace Corvane::Player {

namespace {

// The direction flattened onto the ground plane, unit length; zero when it was (nearly)
// vertical.
glm::vec3 Flatten(glm::vec3 v) {
    v.y = 0.0f;
    // Measured after y is dropped, so the camera's pitch does not slow the walk; the threshold
    // avoids dividing by almost zero when the direction is vertical.
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void PlayerInput::Describe(Platform::TypeBuilder<PlayerInput>& t) {
    t.Field("joystick", &PlayerInput::joystick)
        .Field("moveAimVisual", &PlayerInput::moveAimVisual)
        .Field("aimButton", &PlayerInput::aimButton);
}

glm::vec3 PlayerInput::JoystickInput() const {
    const Platform::Joystick* j = joystick.Get();
    if (!j)
        return glm::vec3(0.0f);
    const glm::vec2 d = j->Direction();
    return {d.x, 0.0f, d.y};
}

void PlayerInput::Awake() {
    _camera.Reset(Platform::Camera::Main(Services()));
    // Decided once: Update does not poll a button assigned after Awake.
    _hasAimButton = static_cast<bool>(aimButton);
    if (!_hasAimButton)
        Platform::Log::Warning("No Aim Button assigned!");
}

Platform::GameObject* PlayerInput::CameraTransform() {
    // The main camera may come alive after the hero: look again until there is one.
    if (!_camera)
        _camera.Reset(Platform::Camera::Main(Services()));
    Platform::Camera* camera = _camera.Get();
    return camera ? &camera->GetGameObject() : nullptr;
}

void PlayerInput::StartGameOnce() {
    if (_hasGameStarted)
        return;
    if (Core::LevelManager* levelManager = Core::LevelManager::Instance()) {
        levelManager->StartGame();
        // Latched only once a level manager was found, so a push or press that came too early
        // leaves the start to a later one.
        _hasGameStarted = true;
    }
}

void PlayerInput::Update() {
    // The aim button's click: the press reaches the idle state before it starts the game.
    if (_hasAimButton) {
        if (const Platform::AimButton* button = aimButton.Get(); button && button->Pressed()) {
            OnAimButtonPressed.Invoke();
            StartGameOnce();
        }
    }

    const glm::vec3 j = JoystickInput();
    const float m = glm::length(j);
    if (m >= 0.2f)
        StartGameOnce();

    glm::vec3 v(0.0f);
    if (Platform::GameObject* camera = CameraTransform()) {
        const Platform::Transform& t = camera->GetTransform();
        v = Flatten(t.Right()) * j.x + Flatten(t.Forward()) * j.z;
    }
    // Only shortens: a diagonal of (1, 1) has length 1.41 and becomes 1, while a half push of 0.5
    // stays 0.5 and walks at half speed.
    if (glm::dot(v, v) > 1.0f)
        v = glm::normalize(v);
    _inputsBasedOnCamera = v;

    if (Platform::GameObject* marker = moveAimVisual.Get()) {
        // Uses the raw deflection, so the marker already shows at a push of 0.15, which is too
        // weak to start the game.
        marker->SetActive(m > 0.1f);
        marker->GetTransform().SetPosition(GetTransform().Position() + _inputsBasedOnCamera * 1.5f);
    }
}

}  // namespace Corvane::Player
