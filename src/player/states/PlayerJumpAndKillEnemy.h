#pragma once
// PlayerJumpAndKillEnemy: the hero's attack. After the web shot at a marked enemy the
// hero flies at it with the motor off, homing on the enemy's root at jumpSpeed while
// jumpCurve lifts the visible body, and strikes when the attack animation reports
// "OnAttackHit" or a quarter of a second after reaching it (0.75 units). The strike
// kills the enemy, hands the position back to the motor, lowers the body and returns to
// the idle state.
//
// At any frame time the root steps at most to half a unit short of the enemy, so a long
// frame never flies through or past it and the arrival is always seen.

#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "game/contracts/AimResult.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimatorController.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/Ref.h"
#include "player/PlayerState.h"

namespace Corvane::EnemySystem {
class Enemy;
}

namespace Corvane::Player::States {

enum class KillEnemyState { JumpForward = 0, KillEnemy = 1 };

class PlayerJumpAndKillEnemy : public PlayerState {
public:
    static constexpr int IsAttacking = Platform::AnimatorHash("IsAttacking");
    static constexpr float kReachDistance = 0.75f;     // the enemy is reached this close
    static constexpr float kStopShort = 0.5f;          // a step never ends closer than this
    static constexpr float kAttackingDistance = 4.0f;  // "IsAttacking" ends this close
    static constexpr float kNearDistance = 2.0f;       // endJumpFeedbacks this close (horizontal)
    static constexpr float kStrikeDelay = 0.25f;       // strike this long after reaching

    float jumpSpeed = 20.0f;
    Platform::AnimationCurve jumpCurve;
    Platform::Ref<Platform::GameObject> body;
    Platform::Ref<Platform::FeedbackPlayer> endJumpFeedbacks;
    Platform::Ref<Platform::FeedbackPlayer> attackHitFeedbacks;

    std::string_view StateName() const override { return "PlayerJumpAndKillEnemy"; }
    // Take-off at `enemy`; `point` is its interact point at the press.
    void KillEnemy(EnemySystem::Enemy& enemy, const glm::vec3& point,
                   const Core::AimResult& aimResult);
    void OnUpdateState(float dt) override;
    void OnPlayerAction(std::string_view action) override;
    void OnAttackDone();
    // The strike.
    void KillEnemy();

    KillEnemyState Phase() const { return _currentState; }
    EnemySystem::Enemy* TargetEnemy() const { return _enemy.Get(); }
    float EstimatedJumpDuration() const { return _estimatedJumpDuration; }
    bool IsJumpingNow() const { return _isJumping; }

    static constexpr auto Members() {
        return std::tuple_cat(
            BaseMembers(),
            std::make_tuple(
                Platform::Member("jumpSpeed", &PlayerJumpAndKillEnemy::jumpSpeed),
                Platform::Member("jumpCurve", &PlayerJumpAndKillEnemy::jumpCurve),
                Platform::Member("body", &PlayerJumpAndKillEnemy::body),
                Platform::Member("endJumpFeedbacks", &PlayerJumpAndKillEnemy::endJumpFeedbacks),
                Platform::Member("attackHitFeedbacks",
                                 &PlayerJumpAndKillEnemy::attackHitFeedbacks)));
    }

private:
    void SetAttacking(bool value);

    Platform::Ref<EnemySystem::Enemy> _enemy;
    KillEnemyState _currentState = KillEnemyState::JumpForward;
    float _estimatedJumpDuration = 0.0f;
    float _jumpTimer = 0.0f;
    float _killEnemyTimer = 0.0f;
    bool _isJumping = false;
};

}  // namespace Corvane::Player::States

namespace Platform {
template <>
struct FieldCodec<Corvane::Player::States::PlayerJumpAndKillEnemy>
    : RecordCodec<Corvane::Player::States::PlayerJumpAndKillEnemy> {};
}  // namespace Platform
