/*
 * Holds one boolean and shows it as the position and colour of a handle. Taps, drags and Setup all
 * go through SetValue, which stores the value, tells the listeners and then redraws. Awake has to
 * measure the images before the first redraw, since the handle's two resting places come from
 * their widths. `force` redraws even an unchanged value and skips the animation, but does not
 * announce an unchanged value.
 */
#include "ui/controls/Switcher.h"

#include <cmath>

#include "modules/sound/SoundManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace Tessel::UI {

namespace {
float WidthOf(const Platform::Image* image) {
    if (!image)
        return 0.0f;
    const Platform::RectTransform* rect = Platform::RectTransform::Of(image->GetGameObject());
    return rect ? rect->Width() : 0.0f;
}
}  // namespace

void Switcher::Awake() {
    if (!container || !handle)
        Platform::Log::Warning("Switcher on {} needs a container and a handle image",
                               GetGameObject().Name());
    _containerWidth = WidthOf(container.Get());
    _handleWidth = WidthOf(handle.Get());
    // Distance of the handle from the middle at either end. A container of 200, a handle of 60 and
    // an offset of 20 give 100 - 30 - 20 = 50, so on rests at 50 and off at -50.
    _handlePos = _containerWidth * 0.5f - _handleWidth * 0.5f - posOffSet;
}

void Switcher::OnEnable() {
    // Enabling the object again returns the switch to initValue. Listeners hear of it only if that
    // differs from the current value, as on a first enable with initValue true, because _isOn
    // starts false.
    Setup(initValue);
}

void Switcher::Setup(bool value) {
    SetValue(value, true);
}

void Switcher::SetValue(bool newValue, bool force) {
    if (newValue == _isOn && !force)
        return;
    StoreValue(newValue);
    // Reads _isOn afresh, so if a listener changed the value during the announcement, the newest
    // value is drawn.
    UpdateUI(force);
}

void Switcher::StoreValue(bool value) {
    if (value == _isOn)
        return;
    _isOn = value;
    OnValueChanged.Invoke(value);
}

void Switcher::UpdateUI(bool force) {
    if (!handle)
        return;
    const glm::vec4 color = _isOn ? onColor : offColor;
    const float x = _isOn ? _handlePos : -_handlePos;
    Platform::RectTransform* rect = Platform::RectTransform::Of(handle->GetGameObject());
    if (force) {
        handle->color = color;
        if (rect)
            rect->anchoredPosition.x = x;
        return;
    }
    // Real time: the settings screen can be open while the game is paused.
    Platform::Tweens::Color(*handle, color, colorFadeDuration)->SetUpdate(true);
    if (rect)
        Platform::Tweens::AnchorPosX(*rect, x, moveDuration)->SetEase(moveEase)->SetUpdate(true);
}

void Switcher::Toggle() {
    // The click sound belongs to Toggle, so a value set by a drag or by Setup makes no sound.
    SetValue(!_isOn, false);
    if (clickSound) {
        if (auto* sound = Modules::SoundSystem::SoundManager::Instance())
            sound->Click();
    }
}

// The release that ends a drag on the switch is not a tap: the drag has set the value.
void Switcher::OnPointerClick(Platform::PointerEventData& e) {
    if (e.dragging)
        return;
    Toggle();
}

void Switcher::OnDrag(Platform::PointerEventData& e) {
    // Positive when the pointer has moved left. With a container of 200, a press at 300 and the
    // pointer at 420 give -120: past the limit of 100, so the switch turns on. Further events of
    // the same drag repeat the value and stop at SetValue's equality check.
    const float d = e.pressPosition.x - e.position.x;
    if (std::fabs(d) > _containerWidth * 0.5f)
        SetValue(d <= 0.0f, false);
}

void Switcher::Describe(Platform::TypeBuilder<Switcher>& t) {
    t.Field("colorFadeDuration", &Switcher::colorFadeDuration)
        .Field("moveDuration", &Switcher::moveDuration)
        .Field("moveEase", &Switcher::moveEase)
        .Field("posOffSet", &Switcher::posOffSet)
        .Field("onColor", &Switcher::onColor)
        .Field("offColor", &Switcher::offColor)
        .Field("container", &Switcher::container)
        .Field("handle", &Switcher::handle)
        .Field("initValue", &Switcher::initValue)
        .Field("clickSound", &Switcher::clickSound);
}

}  // namespace Tessel::UI
