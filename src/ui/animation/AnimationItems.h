#pragma once
// The four animation items, one property each. Animate() runs from `from` to `to`,
// AnimateReverse() from `to` to `from`; the start value is written at once, so it shows
// during the delay too, and a new run replaces the one before on the same object.

#include <glm/glm.hpp>

#include "platform/ui/CanvasGroup.h"
#include "ui/animation/BaseAnimationItem.h"

namespace Tessel::Modules::AnimationSystem {

// Alpha of an interface group (the one on the item's own object when unset).
class FadeAnimationItem : public BaseAnimationItem {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float from = 0.0f;
    float to = 1.0f;

    void Awake() override;
    void ClearAnimation() override;
    Platform::TweenHandle Animate() override;
    Platform::TweenHandle AnimateReverse() override;

    static void Describe(Platform::TypeBuilder<FadeAnimationItem>& t);

private:
    Platform::TweenHandle Run(float start, float end);
};

// Anchored position with depth, not snapped to whole pixels.
class MoveAnimationItem : public BaseAnimationItem {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    void ClearAnimation() override;
    Platform::TweenHandle Animate() override;
    Platform::TweenHandle AnimateReverse() override;

    static void Describe(Platform::TypeBuilder<MoveAnimationItem>& t);

private:
    Platform::TweenHandle Run(const glm::vec3& start, const glm::vec3& end);
};

// World rotation as Euler degrees, each angle the shortest way.
class RotateAnimationItem : public BaseAnimationItem {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    void ClearAnimation() override;
    Platform::TweenHandle Animate() override;
    Platform::TweenHandle AnimateReverse() override;

    static void Describe(Platform::TypeBuilder<RotateAnimationItem>& t);

private:
    Platform::TweenHandle Run(const glm::vec3& start, const glm::vec3& end);
};

// Local scale.
class ScaleAnimationItem : public BaseAnimationItem {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};

    void ClearAnimation() override;
    Platform::TweenHandle Animate() override;
    Platform::TweenHandle AnimateReverse() override;

    static void Describe(Platform::TypeBuilder<ScaleAnimationItem>& t);

private:
    Platform::TweenHandle Run(const glm::vec3& start, const glm::vec3& end);
};

}  // namespace Tessel::Modules::AnimationSystem
