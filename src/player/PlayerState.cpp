/*
 * Holds what the hero's states have in common: one-time setup, the active flag, the entry time and
 * the feedback sets. EnterState leaves the switch itself to the controller. OnEnterState raises
 * the flag and stamps the time, and OnEndStateAndEnter lowers the flag again.
 */
#include "player/PlayerState.h"

#include "platform/app/Engine.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/time/Clock.h"
#include "player/PlayerController.h"

namespace Corvane::Player {

void PlayFeedbacks(const Platform::Ref<Platform::FeedbackPlayer>& feedbacks) {
    if (Platform::FeedbackPlayer* player = feedbacks.Get())
        player->Play();
}

void PlayerState::SetupState(PlayerController& playerController) {
    _player = &playerController;
    _initialized = true;
    _transform = &playerController.GetGameObject();
}

void PlayerState::OnEnterState(PlayerController& playerController) {
    // SetupState is virtual, so a derived version runs here. It must call the base one, which sets
    // _initialized, or setup would repeat on each entry.
    if (!_initialized)
        SetupState(playerController);
    _active = true;
    _enterStateAt = static_cast<float>(Now());
}

void PlayerState::OnEndStateAndEnter(PlayerState* newState) {
    PlayFeedbacks(exitStateFeedbacks);
    _active = false;
}

bool PlayerState::EnterState(PlayerController& playerController) {
    if (!_initialized)
        SetupState(playerController);
    playerController.SetCurrentState(this);
    PlayFeedbacks(enterStateFeedbacks);
    return true;
}

float PlayerState::GetTimeSinceStateStarted() const {
    return static_cast<float>(Now() - _enterStateAt);
}

double PlayerState::Now() const {
    // Before setup there is no controller to ask, so the engine's clock is used, or 0 when no
    // engine exists.
    if (_player)
        return _player->Services().Get<Platform::Clock>().Time();
    return Platform::Engine::Exists() ? Platform::Engine::Clock().Time() : 0.0;
}

}  // namespace Corvane::Player
