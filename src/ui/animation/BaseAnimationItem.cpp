/*
 * Holds what the items need around a run: starting one on enable, reaching the tween engine and
 * applying the shared timing. A subclass builds its tween and passes it through Configure before
 * returning it.
 */
#include "ui/animation/BaseAnimationItem.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/TweenEngine.h"

namespace Tessel::Modules::AnimationSystem {

void BaseAnimationItem::OnItemEnabled() {
    if (playAtStart)
        Animate();
}

Platform::TweenEngine& BaseAnimationItem::Tweens() const {
    return Services().Get<Platform::TweenEngine>();
}

// Null passes through, so a caller can return the result directly. SetUpdate(true) selects real
// time, which keeps items moving at time scale 0.
Platform::TweenHandle BaseAnimationItem::Configure(const Platform::TweenHandle& tween) const {
    if (!tween)
        return nullptr;
    return tween->SetDelay(delay)->SetEase(ease)->SetUpdate(true);
}

void BaseAnimationItem::WarnMissing(const char* what) {
    if (_warned)
        return;
    // Never cleared, so a later miss on the same item stays silent too.
    _warned = true;
    Platform::Log::Warning("{} on {} has no {}: nothing to animate", TypeName(),
                           GetGameObject().Name(), what);
}

void BaseAnimationItem::Describe(Platform::TypeBuilder<BaseAnimationItem>& t) {
    t.Field("target", &BaseAnimationItem::target)
        .Field("duration", &BaseAnimationItem::duration)
        .Field("delay", &BaseAnimationItem::delay)
        .Field("ease", &BaseAnimationItem::ease)
        .Field("playAtStart", &BaseAnimationItem::playAtStart);
}

}  // namespace Tessel::Modules::AnimationSystem
