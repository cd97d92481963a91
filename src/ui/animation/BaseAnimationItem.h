#pragma once
// BaseAnimationItem: what every item shares: the element, the run's length, delay and ease,
// and a run started whenever the item is enabled.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"
#include "ui/animation/IAnimate.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class TweenEngine;
}  // namespace Platform

namespace Tessel::Modules::AnimationSystem {

class BaseAnimationItem : public Platform::Component, public IAnimate {
public:
    Platform::Ref<Platform::RectTransform> target;
    float duration = 0.5f;
    float delay = 0.0f;
    Platform::Ease ease = Platform::Ease::InOutSine;
    bool playAtStart = true;

    // Stops the running tweens of the animated object where they are, without completing.
    virtual void ClearAnimation() = 0;
    Platform::TweenHandle Animate() override = 0;
    Platform::TweenHandle AnimateReverse() override = 0;

    void OnEnable() override { OnItemEnabled(); }

    static void Describe(Platform::TypeBuilder<BaseAnimationItem>& t);

protected:
    virtual void OnItemEnabled();
    Platform::TweenEngine& Tweens() const;
    // The delay, ease and real-time clock every run shares.
    Platform::TweenHandle Configure(const Platform::TweenHandle& tween) const;
    // Said once per item, so a missing element does not bury the log every run.
    void WarnMissing(const char* what);

private:
    bool _warned = false;
};

}  // namespace Tessel::Modules::AnimationSystem
