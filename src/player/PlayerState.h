#pragma once
// PlayerState: the base of the hero's five states. A state is a plain object owned by
// PlayerController (a field of it, its tuning set with the controller's in the scene),
// set up once and then entered and left any number of times. Once the controller has
// entered its first state, exactly one state is active: the current one.
//
// Entering always goes through EnterState, which sets itself up first when needed, asks
// the controller to switch (refused when already current) and then plays the enter
// feedback set whether or not the switch happened.

#include <string_view>
#include <tuple>

#include "platform/feedback/FeedbackPlayer.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/Ref.h"

namespace Platform {
class GameObject;
}

namespace Corvane::Player {

class PlayerController;

class PlayerState {
public:
    virtual ~PlayerState() = default;

    Platform::Ref<Platform::FeedbackPlayer> enterStateFeedbacks;  // each EnterState
    Platform::Ref<Platform::FeedbackPlayer> exitStateFeedbacks;   // when the state is left

    // The class name, for logs and the dump ("PlayerIdleState", ...).
    virtual std::string_view StateName() const = 0;

    virtual bool CanEnterState(PlayerState* currentState) { return true; }
    virtual void SetupState(PlayerController& playerController);
    virtual void OnEnterState(PlayerController& playerController);
    virtual void OnUpdateState(float dt) {}
    virtual void OnEndStateAndEnter(PlayerState* newState);
    virtual void OnPlayerAction(std::string_view action) {}

    // Makes this state current through the controller; true (always).
    bool EnterState(PlayerController& playerController);
    // Game seconds since the state was last entered.
    float GetTimeSinceStateStarted() const;

    PlayerController* Player() const { return _player; }
    // The hero's own object (its position and rotation).
    Platform::GameObject* Transform() const { return _transform; }
    bool IsStateInitialized() const { return _initialized; }
    bool IsStateActive() const { return _active; }
    float EnterStateAt() const { return _enterStateAt; }

    // The tuning fields every state shares, for the states' record readers.
    static constexpr auto BaseMembers() {
        return std::make_tuple(
            Platform::Member("enterStateFeedbacks", &PlayerState::enterStateFeedbacks),
            Platform::Member("exitStateFeedbacks", &PlayerState::exitStateFeedbacks));
    }

protected:
    // Game time now, in seconds.
    double Now() const;

    PlayerController* _player = nullptr;
    Platform::GameObject* _transform = nullptr;
    bool _initialized = false;
    bool _active = false;
    float _enterStateAt = 0.0f;
};

// Plays a feedback set when one is set.
void PlayFeedbacks(const Platform::Ref<Platform::FeedbackPlayer>& feedbacks);

}  // namespace Corvane::Player
