/*
 * Turns pointer events into tweens on the object's own transform. Enter and exit go to absolute
 * scales, 1.1 and 1.0, so repeated hovers do not add up and an object placed at another scale ends
 * at 1.0 after the first exit.
 */
#include "ui/controls/ButtonAnimation.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"

namespace Tessel::UI {

namespace {
constexpr float kDuration = 0.2f;
}

void ButtonAnimation::OnPointerEnter(Platform::PointerEventData&) {
    Platform::Tweens::Scale(GetTransform(), glm::vec3(1.1f), kDuration)
        ->SetEase(Platform::Ease::OutBack)
        ->SetUpdate(true);
}

void ButtonAnimation::OnPointerClick(Platform::PointerEventData&) {
    Platform::Tweens::PunchScale(GetTransform(), glm::vec3(0.1f), kDuration, 10, 1.0f)
        ->SetUpdate(true);
}

void ButtonAnimation::OnPointerExit(Platform::PointerEventData&) {
    Platform::Tweens::Scale(GetTransform(), glm::vec3(1.0f), kDuration)
        ->SetEase(Platform::Ease::InBack)
        ->SetUpdate(true);
}

void ButtonAnimation::Describe(Platform::TypeBuilder<ButtonAnimation>&) {}

}  // namespace Tessel::UI
