#pragma once
// Interface animation items: small components that tween one property of one element
// (alpha, anchored position, rotation, scale) between a start and an end value, and hand
// the running tween back so menus and popups can join items into sequences and wait for
// them. Items run on the tween engine in real time, so they play while the game is
// paused; the loops (AnimationLoops.h) run per frame on game time instead and freeze.

#include "platform/tween/Tween.h"

namespace Tessel::Modules::AnimationSystem {

class IAnimate {
public:
    virtual ~IAnimate() = default;
    // Each starts a run now and returns its tween (null when there is nothing to animate).
    virtual Platform::TweenHandle Animate() = 0;
    virtual Platform::TweenHandle AnimateReverse() = 0;
};

}  // namespace Tessel::Modules::AnimationSystem
