#pragma once
// PlayerAttackAnimation: the behaviour attached to the attack state of the hero's
// animation graph. Its notifications (entered, updated, exited) do nothing; it marks the
// state for whoever looks it up on the animator.

#include "platform/animation/AnimatorStateBehaviour.h"

namespace Corvane::Player {

class PlayerAttackAnimation : public Platform::AnimatorStateBehaviour {
public:
    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo&) override {}
    void OnStateUpdate(Platform::Animator&, const Platform::AnimatorStateInfo&) override {}
    void OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo&) override {}
};

}  // namespace Corvane::Player
