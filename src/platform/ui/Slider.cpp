#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/data/FieldCodec.h"

namespace Platform {

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers);
}

float Slider::Clamp(float v) const {
    // The minimum wins over an inverted range, so the value is never below it.
    if (v > maxValue)
        v = maxValue;
    if (v < minValue)
        v = minValue;
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float clamped = Clamp(v);
    if (clamped == value)
        return;
    value = clamped;
    OnValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    SetValue(value);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    SetValue(value);
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    if (range <= 0.0f)
        return 0.0f;
    return (value - minValue) / range;
}

}  // namespace Platform
