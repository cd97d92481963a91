/*
 * Turns each item's two end values into a tween on one property. The four items share a path:
 * Animate and AnimateReverse pass the ends in opposite order to Run, which stops earlier tweens on
 * the object, checks that the object is there, builds the tween and hands it to Configure for the
 * shared settings. The items keep no tween of their own; running ones are stopped by naming the
 * animated object.
 */
#include "ui/animation/AnimationItems.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"

namespace Tessel::Modules::AnimationSystem {

// ---- fade ----

void FadeAnimationItem::Awake() {
    // A group assigned in the scene wins; the lookup only fills an empty reference.
    if (!canvasGroup)
        canvasGroup = GetComponent<Platform::CanvasGroup>();
}

void FadeAnimationItem::ClearAnimation() {
    if (canvasGroup)
        Tweens().Kill(canvasGroup.Get());
}

// With the defaults 0 and 1, Animate fades alpha from 0 to 1 and AnimateReverse from 1 to 0, both
// over the same duration.
Platform::TweenHandle FadeAnimationItem::Run(float start, float end) {
    // Must come before the new tween is built: killing by object afterwards would stop the new one
    // too.
    ClearAnimation();
    if (!canvasGroup) {
        WarnMissing("canvasGroup");
        return nullptr;
    }
    return Configure(Platform::Tweens::Fade(*canvasGroup, end, duration)->From(start));
}

Platform::TweenHandle FadeAnimationItem::Animate() {
    return Run(from, to);
}
Platform::TweenHandle FadeAnimationItem::AnimateReverse() {
    return Run(to, from);
}

void FadeAnimationItem::Describe(Platform::TypeBuilder<FadeAnimationItem>& t) {
    t.Base<BaseAnimationItem>()
        .Field("canvasGroup", &FadeAnimationItem::canvasGroup)
        .Field("from", &FadeAnimationItem::from)
        .Field("to", &FadeAnimationItem::to);
}

// ---- the target's placement ----

namespace {

// Shared by the three items that animate a RectTransform; a null target is skipped here, since Run
// clears before it checks.
void KillTarget(Platform::TweenEngine& tweens, Platform::RectTransform* target) {
    if (target)
        tweens.Kill(target);
}

}  // namespace

void MoveAnimationItem::ClearAnimation() {
    KillTarget(Tweens(), target.Get());
}

Platform::TweenHandle MoveAnimationItem::Run(const glm::vec3& start, const glm::vec3& end) {
    ClearAnimation();
    if (!target) {
        WarnMissing("target");
        return nullptr;
    }
    return Configure(Platform::Tweens::AnchorPos3D(*target, end, duration)->From(start));
}

Platform::TweenHandle MoveAnimationItem::Animate() {
    return Run(from, to);
}
Platform::TweenHandle MoveAnimationItem::AnimateReverse() {
    return Run(to, from);
}

// The inherited fields, target and duration among them, come in through Base, so only the two ends
// are listed.
void MoveAnimationItem::Describe(Platform::TypeBuilder<MoveAnimationItem>& t) {
    t.Base<BaseAnimationItem>()
        .Field("from", &MoveAnimationItem::from)
        .Field("to", &MoveAnimationItem::to);
}

void RotateAnimationItem::ClearAnimation() {
    KillTarget(Tweens(), target.Get());
}

Platform::TweenHandle RotateAnimationItem::Run(const glm::vec3& start, const glm::vec3& end) {
    ClearAnimation();
    if (!target) {
        WarnMissing("target");
        return nullptr;
    }
    return Configure(Platform::Tweens::Rotate(target->GetTransform(), end, duration)->From(start));
}

Platform::TweenHandle RotateAnimationItem::Animate() {
    return Run(from, to);
}
Platform::TweenHandle RotateAnimationItem::AnimateReverse() {
    return Run(to, from);
}

void RotateAnimationItem::Describe(Platform::TypeBuilder<RotateAnimationItem>& t) {
    t.Base<BaseAnimationItem>()
        .Field("from", &RotateAnimationItem::from)
        .Field("to", &RotateAnimationItem::to);
}

void ScaleAnimationItem::ClearAnimation() {
    KillTarget(Tweens(), target.Get());
}

// A missing target yields null, which a group skips, so one unset item does not stop the others.
Platform::TweenHandle ScaleAnimationItem::Run(const glm::vec3& start, const glm::vec3& end) {
    ClearAnimation();
    if (!target) {
        WarnMissing("target");
        return nullptr;
    }
    return Configure(Platform::Tweens::Scale(target->GetTransform(), end, duration)->From(start));
}

Platform::TweenHandle ScaleAnimationItem::Animate() {
    return Run(from, to);
}
Platform::TweenHandle ScaleAnimationItem::AnimateReverse() {
    return Run(to, from);
}

void ScaleAnimationItem::Describe(Platform::TypeBuilder<ScaleAnimationItem>& t) {
    t.Base<BaseAnimationItem>()
        .Field("from", &ScaleAnimationItem::from)
        .Field("to", &ScaleAnimationItem::to);
}

}  // namespace Tessel::Modules::AnimationSystem
