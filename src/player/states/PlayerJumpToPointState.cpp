/*
 * Carries out one jump from take-off to landing by writing the root's position directly. JumpTo
 * fixes the landing point and resets the timers, OnUpdateState spends each frame's time on the
 * rise first and the flight second, and the flight calls OnJumpDone once it is close enough. The
 * body's local offset is separate from the root's path, so the curve never affects when the hero
 * lands.
 */
#include "player/states/PlayerJumpToPointState.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/math/MathUtil.h"
#include "player/PlayerController.h"
#include "player/web/WebLine.h"
#include "world/WalkPointMoving.h"

namespace Corvane::Player::States {

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return glm::length(b - a);
}

}  // namespace

void PlayerJumpToPointState::JumpTo(const glm::vec3& point, const Core::AimResult& aimResult) {
    PlayerController& player = *_player;
    // Kept until the landing, where OnJumpDone looks up the object that was hit.
    _aimResult = aimResult;
    EnterState(player);
    _currentState = shouldJumpUp ? JumpToPointState::JumpUp : JumpToPointState::JumpForward;
    _jumpToPoint = point + kUp * upDistance;
    Platform::Animator* animator = player.Animator();
    if (animator)
        animator->SetBool(IsJumping, true);
    Platform::CharacterMotor* motor = player.Motor();
    if (motor)
        motor->SetEnabled(false);

    const glm::vec3 position = _transform->GetTransform().Position();
    glm::vec3 h = point - position;
    h.y = 0.0f;
    const float d = glm::length(h);
    if (motor && d > 1e-5f)
        motor->SetRotation(Platform::Math::LookRotation(h / d));
    // Horizontal distance only: 8 units at speed 20 give 0.4 s. It scales the body curve, whose
    // timer starts with the forward flight, so the rise uses up none of it.
    _estimatedJumpDuration = d / jumpSpeed;

    if (WebLine* line = player.WebLineComponent())
        line->Shoot(position + kUp * 2.0f, point, 0.3f, 2.0f, glm::vec4(1.0f), aimResult);

    _isJumping = true;
    _jumpTimer = 0.0f;
    _jumpUpTimer = 0.0f;
    _jumpUpStartY = position.y;
}

float PlayerJumpToPointState::JumpUp(float dt) {
    Platform::Transform& root = _transform->GetTransform();
    const float before = _jumpUpTimer;
    // The timer stops at jumpDuration: at 0.45 of 0.5 s, a 0.1 s frame uses 0.05 s and the other
    // 0.05 s is returned for the flight. A duration of zero or less rises fully at once and
    // returns the whole frame.
    _jumpUpTimer = std::min(_jumpUpTimer + dt, std::max(jumpDuration, 0.0f));
    const float progress = jumpDuration > 1e-5f ? _jumpUpTimer / jumpDuration : 1.0f;
    glm::vec3 position = root.Position();
    // Worked out from the take-off height rather than added up, so frame length does not change
    // the rise; x and z stay as they are.
    position.y = _jumpUpStartY + jumpUpDst * Platform::EaseValue(jumpEase, progress);
    root.SetPosition(position);
    if (progress < 1.0f)
        return 0.0f;
    _currentState = JumpToPointState::JumpForward;
    return std::max(0.0f, dt - (_jumpUpTimer - before));
}

void PlayerJumpToPointState::JumpForward(float dt) {
    Platform::Transform& root = _transform->GetTransform();
    _jumpTimer += dt;
    const glm::vec3 position = root.Position();
    const glm::vec3 toPoint = _jumpToPoint - position;
    const float distance = glm::length(toPoint);
    if (distance > 1e-5f) {
        // Never past the landing point, however long the frame.
        const float step = std::min(jumpSpeed * dt, distance);
        root.SetPosition(position + toPoint / distance * step);
    }
    if (Platform::GameObject* lifted = body.Get()) {
        const float progress = _estimatedJumpDuration > 1e-5f
                                   ? std::clamp(_jumpTimer / _estimatedJumpDuration, 0.0f, 1.0f)
                                   : 1.0f;
        lifted->GetTransform().SetLocalPosition(kUp * jumpCurve.Evaluate(progress));
    }
    // This is the full distance, height included, unlike the horizontal one in OnUpdateState. The
    // root is not snapped to the point: the hero lands where this step left it, up to
    // kLandDistance away.
    const float left = glm::length(_jumpToPoint - root.Position());
    if (left < kNearDistance) {
        if (Platform::Animator* animator = _player->Animator())
            animator->SetBool(IsJumping, false);
    }
    if (left <= kLandDistance)
        OnJumpDone();
}

void PlayerJumpToPointState::OnUpdateState(float dt) {
    // Taken before any movement and without height, so a target less than 2 units away sideways
    // passes the near test on the first update, even during the rise.
    const float g = HorizontalDistance(_transform->GetTransform().Position(), _jumpToPoint);
    float rest = dt;
    if (_currentState == JumpToPointState::JumpUp)
        rest = JumpUp(dt);
    // A second test, not an else, because JumpUp may have just changed the phase. If the rise used
    // the whole frame, rest is 0 and the flight starts on the next one.
    if (_currentState == JumpToPointState::JumpForward && rest > 0.0f && IsStateActive())
        JumpForward(rest);
    // _isJumping is cleared here and set only by JumpTo, which limits the landing feedback to one
    // play per jump.
    if (_isJumping && g < kNearDistance) {
        _isJumping = false;
        if (Platform::Animator* animator = _player->Animator()) {
            animator->SetBool(IsJumping, false);
            animator->SetBool(IsAttacking, false);
        }
        PlayFeedbacks(endJumpFeedbacks);
    }
}

void PlayerJumpToPointState::OnJumpDone() {
    PlayerController& player = *_player;
    Platform::Transform& root = _transform->GetTransform();
    if (Platform::GameObject* lifted = body.Get())
        lifted->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // The motor was off while the transform moved, so it receives the final position before it is
    // enabled. Clearing the velocity below keeps speed from before the jump out of the idle state.
    if (Platform::CharacterMotor* motor = player.Motor()) {
        motor->SetPositionAndRotation(root.Position(), root.Rotation());
        motor->SetEnabled(true);
    }
    player.CurrentRotation = root.Rotation();
    player.CurrentVelocity = glm::vec3(0.0f);
    if (Platform::Animator* animator = player.Animator()) {
        animator->SetBool(IsJumping, false);
        animator->SetBool(IsAttacking, false);
    }
    // The aim may have hit no object, and only a moving walk point needs to hear that the hero is
    // now on it.
    if (Platform::GameObject* hit = _aimResult.Hit.HitObject()) {
        if (World::WalkPointMoving* moving = hit->GetComponent<World::WalkPointMoving>())
            moving->OnJumpOn();
    }
    player.PlayerIdleState().EnterState(player);
}

}  // namespace Corvane::Player::States
