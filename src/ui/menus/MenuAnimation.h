#pragma once
// MenuAnimation: the items a menu plays as it opens, and those it plays backwards as it
// closes, joined into one real-time sequence so a paused game's menus still animate.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Tessel::UI::MenuSystem {

class MenuAnimation : public Platform::Component {
public:
    std::vector<Platform::Ref<Modules::AnimationSystem::BaseAnimationItem>> openAnimation;
    std::vector<Platform::Ref<Modules::AnimationSystem::BaseAnimationItem>> closeAnimation;

    bool HasAnimation(bool open) const;
    Platform::SequenceHandle Open();
    Platform::SequenceHandle Close();

    static void Describe(Platform::TypeBuilder<MenuAnimation>& t);

private:
    Platform::SequenceHandle Build(bool open);

    Platform::SequenceHandle _sequence;
};

}  // namespace Tessel::UI::MenuSystem
