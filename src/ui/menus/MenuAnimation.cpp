#include "ui/menus/MenuAnimation.h"

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"

namespace Tessel::UI::MenuSystem {

bool MenuAnimation::HasAnimation(bool open) const {
    return !(open ? openAnimation : closeAnimation).empty();
}

Platform::SequenceHandle MenuAnimation::Build(bool open) {
    // The run before is stopped where it is: its completion step (switching the menu
    // off after a close) must not run once the menu has been asked the other way.
    if (_sequence)
        _sequence->Kill(false);
    _sequence = Platform::Tweens::Sequence(Services().Get<Platform::TweenEngine>());
    _sequence->SetUpdate(true)->SetTarget(this);
    for (auto& item : open ? openAnimation : closeAnimation) {
        if (!item)
            continue;
        if (auto tween = open ? item->Animate() : item->AnimateReverse())
            _sequence->Join(tween);
    }
    return _sequence;
}

Platform::SequenceHandle MenuAnimation::Open() {
    return Build(true);
}
Platform::SequenceHandle MenuAnimation::Close() {
    return Build(false);
}

void MenuAnimation::Describe(Platform::TypeBuilder<MenuAnimation>& t) {
    t.Field("openAnimation", &MenuAnimation::openAnimation)
        .Field("closeAnimation", &MenuAnimation::closeAnimation);
}

}  // namespace Tessel::UI::MenuSystem
