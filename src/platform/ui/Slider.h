#pragma once
// Slider: a value within a range, as a progress bar or a volume control holds it. The
// value always lies within minValue..maxValue once it has been set through SetValue or
// the range through its setters; OnValueChanged announces real changes only.

#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;

    Event<float> OnValueChanged;

    float Value() const { return value; }
    // Clamped to the range (rounded with wholeNumbers); announced if it changed.
    void SetValue(float v);
    // The same, without announcing.
    void SetValueWithoutNotify(float v);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // Changing the range (or wholeNumbers) re-clamps the value, announcing a change.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    // The value's place in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;

    static void Describe(TypeBuilder<Slider>& t);

private:
    float Clamp(float v) const;
};

}  // namespace Platform
