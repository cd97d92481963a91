/*
 * Plays the cover and the uncover as one shared scale tween on the circle, run in opposite
 * directions: from 0 to 50 to hide the screen, from 50 to 0 to show it again. Animate returns the
 * tween's handle, and the caller waits on it to learn when the motion has ended.
 */
#include "modules/sceneloader/FadeAnimations.h"

#include "platform/tween/Tweens.h"

namespace Tessel::Modules::SceneLoaderSystem {

namespace {

// The overlay is opaque for the whole circle animation: the circle is what shows the
// motion, and the screen behind must stay hidden.
Platform::TweenHandle ScaleCircle(Platform::CanvasGroup* group, Platform::RectTransform* circle,
                                  float from, float to, float duration) {
    if (group)
        group->alpha = 1.0f;
    // The alpha is already set at this point, so without a circle the overlay still turns opaque,
    // only with no motion to wait for.
    if (!circle)
        return nullptr;
    return Platform::Tweens::Scale(circle->GetTransform(), glm::vec3(to), duration)
        ->From(glm::vec3(from))
        ->SetUpdate(true);
}

}  // namespace

Platform::TweenHandle FadeInAnimation::Animate() {
    return ScaleCircle(canvasGroup.Get(), circle.Get(), 0.0f, 50.0f, duration);
}

Platform::TweenHandle FadeOutAnimation::Animate() {
    return ScaleCircle(canvasGroup.Get(), circle.Get(), 50.0f, 0.0f, duration);
}

void FadeInAnimation::Describe(Platform::TypeBuilder<FadeInAnimation>& t) {
    t.Field("duration", &FadeInAnimation::duration)
        .Field("canvasGroup", &FadeInAnimation::canvasGroup)
        .Field("circle", &FadeInAnimation::circle);
}

void FadeOutAnimation::Describe(Platform::TypeBuilder<FadeOutAnimation>& t) {
    t.Field("duration", &FadeOutAnimation::duration)
        .Field("canvasGroup", &FadeOutAnimation::canvasGroup)
        .Field("circle", &FadeOutAnimation::circle);
}

}  // namespace Tessel::Modules::SceneLoaderSystem
