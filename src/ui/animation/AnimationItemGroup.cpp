/*
 * Starts every live item in the list and joins the resulting tweens into one sequence, so a caller
 * waits on a single handle. Both directions go through Play, which only picks the item method to
 * call.
 */
#include "ui/animation/AnimationItemGroup.h"

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"

namespace Tessel::Modules::AnimationSystem {

void AnimationItemGroup::OnEnable() {
    if (playAtStart)
        Animate();
}

Platform::TweenHandle AnimationItemGroup::Play(bool reverse) {
    auto sequence = Platform::Tweens::Sequence(Services().Get<Platform::TweenEngine>());
    sequence->SetUpdate(true);
    for (auto& item : items) {
        if (!item)
            continue;
        // An item with nothing to animate returns null and is left out; with no tweens at all the
        // caller still gets a sequence, not null.
        if (auto tween = reverse ? item->AnimateReverse() : item->Animate())
            sequence->Join(tween);
    }
    return sequence;
}

Platform::TweenHandle AnimationItemGroup::Animate() {
    return Play(false);
}
Platform::TweenHandle AnimationItemGroup::AnimateReverse() {
    return Play(true);
}

void AnimationItemGroup::Describe(Platform::TypeBuilder<AnimationItemGroup>& t) {
    t.Field("playAtStart", &AnimationItemGroup::playAtStart)
        .Field("items", &AnimationItemGroup::items);
}

}  // namespace Tessel::Modules::AnimationSystem
