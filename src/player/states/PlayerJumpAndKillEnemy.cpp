/*
 * Runs the attack as one take-off, a flight and a short wait before the strike. The three-argument
 * KillEnemy takes off and resets the timers, OnUpdateState then moves the root itself each frame
 * while the motor is off, and OnAttackDone only switches from flying to waiting. The KillEnemy
 * without arguments is the strike and the way back to idle, reached from the timer, from the
 * animation action or because the enemy is gone.
 */
#include "player/states/PlayerJumpAndKillEnemy.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "platform/animation/Animator.h"
#include "platform/math/MathUtil.h"
#include "player/PlayerController.h"
#include "player/web/WebLine.h"

namespace Corvane::Player::States {

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

glm::vec3 Horizontal(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

void PlayerJumpAndKillEnemy::SetAttacking(bool value) {
    if (Platform::Animator* animator = _player->Animator())
        animator->SetBool(IsAttacking, value);
}

void PlayerJumpAndKillEnemy::KillEnemy(EnemySystem::Enemy& enemy, const glm::vec3& point,
                                       const Core::AimResult& aimResult) {
    PlayerController& player = *_player;
    _enemy.Reset(&enemy);
    EnterState(player);
    _currentState = KillEnemyState::JumpForward;
    SetAttacking(true);
    Platform::CharacterMotor* motor = player.Motor();
    if (motor)
        motor->SetEnabled(false);

    const glm::vec3 position = _transform->GetTransform().Position();
    const glm::vec3 h = Horizontal(point - position);
    const float d = glm::length(h);
    // Straight above or below the point there is no horizontal direction to divide out, so the
    // hero keeps its facing.
    if (motor && d > 1e-5f)
        motor->SetRotation(Platform::Math::LookRotation(h / d));
    // Paces the body curve only, not the arrival: 10 units at speed 20 give 0.5 s. A climb or a
    // moving enemy makes the real flight differ, and the curve then holds at its end.
    _estimatedJumpDuration = jumpSpeed > 1e-5f ? d / jumpSpeed : 0.0f;

    if (WebLine* line = player.WebLineComponent())
        line->Shoot(position + kUp * 2.0f, point, 0.3f, 2.0f, glm::vec4(1.0f), aimResult);

    _isJumping = true;
    _jumpTimer = 0.0f;
    _killEnemyTimer = 0.0f;
}

void PlayerJumpAndKillEnemy::OnUpdateState(float dt) {
    EnemySystem::Enemy* enemy = _enemy.Get();
    if (!enemy) {
        // The enemy is gone (its level unloaded): nothing to strike, back on the ground.
        KillEnemy();
        return;
    }
    Platform::Transform& root = _transform->GetTransform();
    const glm::vec3 e = enemy->GetTransform().Position();
    const glm::vec3 p = root.Position();
    // Taken before this frame's step, so the near test at the end sees where the frame began.
    const float g = glm::length(Horizontal(e - p));

    if (_currentState == KillEnemyState::KillEnemy) {
        _killEnemyTimer += dt;
        if (_killEnemyTimer >= kStrikeDelay) {
            _killEnemyTimer = 0.0f;
            KillEnemy();
            return;
        }
    } else {
        _jumpTimer += dt;
        const glm::vec3 toEnemy = e - p;
        const float distance = glm::length(toEnemy);
        if (distance > 1e-5f) {
            // From 3 units at speed 20 and a 0.1 s frame the step is min(2, 2.5) = 2, then min(2,
            // 0.5) = 0.5, which leaves 0.5. Closer than kStopShort the step is 0, so the root
            // never backs away.
            const float step = std::min(jumpSpeed * dt, std::max(distance - kStopShort, 0.0f));
            root.SetPosition(p + toEnemy / distance * step);
        }
        if (Platform::GameObject* lifted = body.Get()) {
            const float progress = _estimatedJumpDuration > 1e-5f
                                       ? std::clamp(_jumpTimer / _estimatedJumpDuration, 0.0f, 1.0f)
                                       : 1.0f;
            lifted->GetTransform().SetLocalPosition(kUp * jumpCurve.Evaluate(progress));
        }
        // Measured after the step, so an arrival counts in the same frame. kStopShort must stay
        // below kReachDistance, or the flight could stop short of ever reaching the enemy.
        const float left = glm::length(e - root.Position());
        if (left < kAttackingDistance)
            SetAttacking(false);
        if (left <= kReachDistance)
            OnAttackDone();
    }
    // Also checked while waiting: a step from 2.5 units to 0.5 reaches the enemy before this test
    // has passed, and the next frame catches it.
    if (IsStateActive() && _isJumping && g < kNearDistance) {
        _isJumping = false;
        SetAttacking(false);
        PlayFeedbacks(endJumpFeedbacks);
    }
}

void PlayerJumpAndKillEnemy::OnPlayerAction(std::string_view action) {
    if (action == "OnAttackHit")
        KillEnemy();
}

void PlayerJumpAndKillEnemy::OnAttackDone() {
    _currentState = KillEnemyState::KillEnemy;
    if (Platform::GameObject* lifted = body.Get())
        lifted->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    SetAttacking(false);
    _killEnemyTimer = 0.0f;
}

void PlayerJumpAndKillEnemy::KillEnemy() {
    // The animation action and the timer can both ask for the strike; once the state has been
    // left, the later one does nothing.
    if (!IsStateActive())
        return;
    PlayerController& player = *_player;
    Platform::Transform& root = _transform->GetTransform();
    EnemySystem::Enemy* enemy = _enemy.Get();
    if (enemy)
        enemy->Kill();
    // A strike in the flight lands the body too, not only reaching the enemy.
    if (Platform::GameObject* lifted = body.Get())
        lifted->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    glm::quat facing = root.Rotation();
    if (enemy) {
        const glm::vec3 h = Horizontal(enemy->GetTransform().Position() - root.Position());
        const float d = glm::length(h);
        if (d > 1e-5f)
            facing = Platform::Math::LookRotation(h / d);
    }
    // The flight moved only the transform, so the motor gets the final position before it is
    // switched on. The root and CurrentRotation take the same facing, so all three agree when idle
    // begins.
    if (Platform::CharacterMotor* motor = player.Motor()) {
        motor->SetPositionAndRotation(root.Position(), facing);
        motor->SetEnabled(true);
    }
    root.SetRotation(facing);
    player.CurrentRotation = facing;
    player.CurrentVelocity = glm::vec3(0.0f);
    SetAttacking(false);
    player.PlayerIdleState().EnterState(player);
    PlayFeedbacks(attackHitFeedbacks);
}

}  // namespace Corvane::Player::States
