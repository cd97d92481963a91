/*
 * Passes the slider's value to the virtual UpdateValue, which by default writes the percentage
 * label. It is called on each change event and once on enable, so an override has to accept calls
 * where nothing has changed.
 */
#include "ui/controls/TsSlider.h"

#include <cmath>
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::UI {

void TsSlider::Awake() {
    if (!slider)
        slider = GetComponent<Platform::Slider>();
    if (!slider) {
        Platform::Log::Warning("TsSlider on {} has no slider", GetGameObject().Name());
        return;
    }
    // `slider` can be reassigned later; the token must be removed from the slider that issued it.
    _subscribed = slider;
    _valueToken = slider->OnValueChanged.Add([this](float v) { UpdateValue(v); }, this);
}

void TsSlider::OnEnable() {
    // Fills the label at once instead of leaving it stale until the first change.
    if (slider)
        UpdateValue(slider->Value());
}

void TsSlider::OnDestroy() {
    if (_subscribed)
        _subscribed->OnValueChanged.Remove(_valueToken);
}

void TsSlider::UpdateValue(float newValue) {
    ShowPercentage(newValue);
}

void TsSlider::ShowPercentage(float value) {
    if (!currentValueText || !slider)
        return;
    // A slider whose maximum is 0 shows 0 rather than dividing by it.
    const float max = slider->MaxValue();
    // The minimum plays no part: on a slider from 10 to 20, the value 15 shows 75%. Halves round
    // away from zero, so 3 of 8, or 37.5, shows 38%.
    const float percent = max != 0.0f ? value / max * 100.0f : 0.0f;
    currentValueText->text = std::to_string(static_cast<long>(std::lround(percent))) + "%";
}

void TsSlider::Describe(Platform::TypeBuilder<TsSlider>& t) {
    t.Field("slider", &TsSlider::slider).Field("currentValueText", &TsSlider::currentValueText);
}

}  // namespace Tessel::UI
