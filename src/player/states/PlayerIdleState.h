#pragma once
// PlayerIdleState: the hero's home state. The hero walks with the joystick (steered along
// the walk path beneath it where no ordinary ground lies ahead), time is slowed while it
// is current, and a press of the aim button acts on the marked target: a web-shoot
// object gets a web projectile (the shot runs inside this state, as the Shoot
// sub-state), anything else is leapt to. The enemy branch of the press (leap and strike,
// grab) is TryEnemyAimPress.
//
// A press is ignored while a shot runs and while nothing is marked: it would otherwise
// start a second shot or a leap mid-shot, or act on a target the player no longer sees.

#include <string_view>
#include <tuple>

#include "game/contracts/AimResult.h"
#include "platform/animation/AnimatorController.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "player/PlayerState.h"
#include "player/web/WebProjectile.h"

namespace Corvane::Core {
class IWebShoot;
}

namespace Corvane::Player::States {

enum class IdleStateState { Idle = 0, Shoot = 1 };

class PlayerIdleState : public PlayerState {
public:
    static constexpr int Speed = Platform::AnimatorHash("Speed");

    Platform::Ref<Platform::GameObject> webProjectileSpawnPoint;  // the hero's hand
    Platform::Ref<WebProjectile> projectilePrefab;                // the web projectile template
    bool walkOnWalkPath = true;
    Platform::Ref<Platform::FeedbackPlayer> shootFeedbacks;      // a projectile is released
    Platform::Ref<Platform::FeedbackPlayer> explosionFeedbacks;  // a projectile arrived

    // Set by the animation action "OnTimeToShoot"; releases the projectile.
    bool TimeToShoot = false;
    IdleStateState SubState() const { return _currentState; }

    std::string_view StateName() const override { return "PlayerIdleState"; }
    void SetupState(PlayerController& playerController) override;
    void OnEnterState(PlayerController& playerController) override;
    void OnUpdateState(float dt) override;
    void OnEndStateAndEnter(PlayerState* newState) override;
    void OnPlayerAction(std::string_view action) override;

    void OnAimButtonPressed();
    // The shot: turn to the target, wait for "OnTimeToShoot" (at most about 1 s), release
    // the projectile, walk on. Runs on the controller; leaving the state does not stop it.
    Platform::Routine Shoot(Core::AimResult aimResult, Platform::Ref<Core::IWebShoot> webShoot);

    static constexpr auto Members() {
        return std::tuple_cat(
            BaseMembers(),
            std::make_tuple(
                Platform::Member("webProjectileSpawnPoint",
                                 &PlayerIdleState::webProjectileSpawnPoint),
                Platform::Member("projectilePrefab", &PlayerIdleState::projectilePrefab),
                Platform::Member("walkOnWalkPath", &PlayerIdleState::walkOnWalkPath),
                Platform::Member("shootFeedbacks", &PlayerIdleState::shootFeedbacks),
                Platform::Member("explosionFeedbacks", &PlayerIdleState::explosionFeedbacks)));
    }

private:
    // The enemy branch of the aim press (leap and strike, grab): when the snapshot's hit
    // object or an ancestor is an enemy, ask the web brain for the kill type, start the
    // jump-and-kill state at the target's interact point and answer true. The enemies
    // are not part of the hero yet, so no press is taken here.
    bool TryEnemyAimPress(const Core::AimResult& snapshot);

    IdleStateState _currentState = IdleStateState::Idle;
};

}  // namespace Corvane::Player::States

namespace Platform {
template <>
struct FieldCodec<Corvane::Player::States::PlayerIdleState>
    : RecordCodec<Corvane::Player::States::PlayerIdleState> {};
}  // namespace Platform
