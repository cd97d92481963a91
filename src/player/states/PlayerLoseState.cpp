#include "player/states/PlayerLoseState.h"

#include "platform/animation/Animator.h"
#include "player/PlayerController.h"

namespace Corvane::Player::States {

void PlayerLoseState::OnEnterState(PlayerController& playerController) {
    PlayerState::OnEnterState(playerController);
    playerController.SetDead();
    playerController.CurrentVelocity = glm::vec3(0.0f);
    if (Platform::Animator* animator = playerController.Animator()) {
        animator->SetTrigger(Die);
        // The ragdoll moves the bones from here on, not the animation.
        animator->SetEnabled(false);
    }
    if (PlayerBody* body = playerBody.Get())
        body->Die();
}

}  // namespace Corvane::Player::States
