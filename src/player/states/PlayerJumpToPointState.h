#pragma once
// PlayerJumpToPointState: carries the hero through the air to a marked walk target (a
// spot on a walk path, a walk point, a moving walk point, a money bill). The motor is off
// for the flight. With shouldJumpUp the flight starts by rising jumpUpDst over
// jumpDuration (eased by jumpEase), then flies on as without it: the root moves straight
// toward the landing point (target raised by upDistance) at jumpSpeed while jumpCurve
// lifts the visible body above it, which makes the arc. It lands within 0.5 units,
// hands the position back to the motor and returns to the idle state.
//
// At any frame time the root steps at most the distance left, so it never overshoots or
// circles its landing point; a rise that ends inside a frame flies on for the rest of it.

#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "game/contracts/AimResult.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimatorController.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "player/PlayerState.h"

namespace Corvane::Player::States {

enum class JumpToPointState { JumpUp = 0, JumpForward = 1, JumpDown = 2 };

class PlayerJumpToPointState : public PlayerState {
public:
    static constexpr int IsJumping = Platform::AnimatorHash("IsJumping");
    static constexpr int IsAttacking = Platform::AnimatorHash("IsAttacking");
    static constexpr float kLandDistance = 0.5f;  // lands this close to the landing point
    static constexpr float kNearDistance = 2.0f;  // "IsJumping" ends this close

    float jumpSpeed = 20.0f;                   // flight speed of the root, metres per second
    Platform::AnimationCurve jumpCurve;        // body height over flight progress 0..1
    Platform::Ref<Platform::GameObject> body;  // the visible body, a child of the root
    bool shouldJumpUp = true;                  // start by rising
    float upDistance = 0.2f;                   // landing point above the target (metres)
    float jumpUpDst = 2.0f;                    // the rise (metres)
    float jumpDuration = 0.5f;                 // the rise (seconds)
    Platform::Ease jumpEase = Platform::Ease::InOutSine;       // the rise
    Platform::Ref<Platform::FeedbackPlayer> endJumpFeedbacks;  // once, 2 units before landing

    std::string_view StateName() const override { return "PlayerJumpToPointState"; }
    void JumpTo(const glm::vec3& point, const Core::AimResult& aimResult);
    void OnUpdateState(float dt) override;
    void OnJumpDone();

    JumpToPointState Phase() const { return _currentState; }
    const glm::vec3& JumpToPoint() const { return _jumpToPoint; }
    float EstimatedJumpDuration() const { return _estimatedJumpDuration; }
    float JumpTimer() const { return _jumpTimer; }
    bool IsJumpingNow() const { return _isJumping; }

    static constexpr auto Members() {
        return std::tuple_cat(
            BaseMembers(),
            std::make_tuple(
                Platform::Member("jumpSpeed", &PlayerJumpToPointState::jumpSpeed),
                Platform::Member("jumpCurve", &PlayerJumpToPointState::jumpCurve),
                Platform::Member("body", &PlayerJumpToPointState::body),
                Platform::Member("shouldJumpUp", &PlayerJumpToPointState::shouldJumpUp),
                Platform::Member("upDistance", &PlayerJumpToPointState::upDistance),
                Platform::Member("jumpUpDst", &PlayerJumpToPointState::jumpUpDst),
                Platform::Member("jumpDuration", &PlayerJumpToPointState::jumpDuration),
                Platform::Member("jumpEase", &PlayerJumpToPointState::jumpEase),
                Platform::Member("endJumpFeedbacks", &PlayerJumpToPointState::endJumpFeedbacks)));
    }

private:
    // The rise; returns the part of `dt` left when it ended within this frame.
    float JumpUp(float dt);
    void JumpForward(float dt);

    JumpToPointState _currentState = JumpToPointState::JumpUp;
    glm::vec3 _jumpToPoint{0.0f};
    float _estimatedJumpDuration = 0.0f;
    float _jumpTimer = 0.0f;
    bool _isJumping = false;
    Core::AimResult _aimResult;
    float _jumpUpTimer = 0.0f;
    float _jumpUpStartY = 0.0f;
};

}  // namespace Corvane::Player::States

namespace Platform {
template <>
struct FieldCodec<Corvane::Player::States::PlayerJumpToPointState>
    : RecordCodec<Corvane::Player::States::PlayerJumpToPointState> {};
}  // namespace Platform
