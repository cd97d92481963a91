#pragma once
// Slider: a value within a range, as a progress bar or a volume control holds it. The
// value always lies within minValue..maxValue once it has been set through SetValue or
// the range through its setters; OnValueChanged announces real changes only.
//
// The pointer sets it: a press on the track sets the value under the pointer, and a
// drag follows it (a press on the handle keeps the handle's offset from the pointer, so
// grabbing it does not jump). The track is the handle's parent rectangle, else the fill's
// parent, else the slider's own rectangle. The value shows as the fill's right anchor and
// the handle's anchors (in the slider's direction), placed whenever the value changes
// and in every layout pass.

#include "platform/data/EnumNames.h"
#include "platform/event/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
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
    void SetNormalizedValue(float n);

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    float Clamp(float v) const;
    // Sets the value from a pointer position (window pixels) on the track.
    void SetFromPointer(glm::vec2 pixel);
    const RectTransform* Track() const;
    int Axis() const;
    bool Reversed() const;

    glm::vec2 _grabOffset{0.0f};  // pointer to handle centre, in track units
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop",
                    "TopToBottom");
