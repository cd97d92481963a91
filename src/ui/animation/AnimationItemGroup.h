/*
 * Offers a list of items through the same IAnimate interface as a single item, so callers can run
 * either alike. The group is not a BaseAnimationItem itself, so its list cannot contain another
 * group.
 */
#pragma once
// AnimationItemGroup: several items played together as one sequence in real time.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Tessel::Modules::AnimationSystem {

class AnimationItemGroup : public Platform::Component, public IAnimate {
public:
    bool playAtStart = true;
    std::vector<Platform::Ref<BaseAnimationItem>> items;

    void OnEnable() override;
    Platform::TweenHandle Animate() override;
    Platform::TweenHandle AnimateReverse() override;

    static void Describe(Platform::TypeBuilder<AnimationItemGroup>& t);

private:
    Platform::TweenHandle Play(bool reverse);
};

}  // namespace Tessel::Modules::AnimationSystem
