#pragma once
// The loader's custom cover and uncover: a circle element that grows over the screen
// or shrinks away from it, with the overlay held opaque. Both run in real time.

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Tessel::Modules::SceneLoaderSystem {

class FadeInAnimation : public Platform::Component {
public:
    float duration = 0.5f;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::RectTransform> circle;

    // The running tween; null when the circle is missing.
    Platform::TweenHandle Animate();

    static void Describe(Platform::TypeBuilder<FadeInAnimation>& t);
};

class FadeOutAnimation : public Platform::Component {
public:
    float duration = 0.5f;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::RectTransform> circle;

    Platform::TweenHandle Animate();

    static void Describe(Platform::TypeBuilder<FadeOutAnimation>& t);
};

}  // namespace Tessel::Modules::SceneLoaderSystem
