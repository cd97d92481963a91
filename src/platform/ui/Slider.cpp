/*
 * Keeps a number within a range and shows it through the anchors of the fill and the handle.
 * Pointer input is turned from pixels into the track's units, then into a 0..1 position, and ends
 * in SetValue like other announced changes, so clamping, placing and announcing happen in one
 * place.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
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
    // Compared after clamping, so dragging on past an end announces nothing: with a maximum of 10
    // and the value at 10, a request for 12 stops here.
    if (clamped == value)
        return;
    value = clamped;
    // Stored and placed before the event, so listeners see the new value and anchors.
    UpdateVisuals();
    OnValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Sends the current value through the clamp again: a value of 3 becomes 5, and is announced,
    // when the minimum rises to 5.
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
    // Also keeps an empty range from dividing by zero.
    if (range <= 0.0f)
        return 0.0f;
    return (value - minValue) / range;
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + std::clamp(n, 0.0f, 1.0f) * (maxValue - minValue));
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    // Anchors count from the left or bottom, so reversed directions mirror the position: at 0.3
    // with RightToLeft, n is 0.7, the fill spans 0.7 to 1 and the handle sits at 0.7.
    const float n = Reversed() ? 1.0f - NormalizedValue() : NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (Reversed())
            lo[axis] = n;
        else
            hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis, while across it the anchors
        // still span the whole parent.
        lo[axis] = hi[axis] = n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

const RectTransform* Slider::Track() const {
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part && part->ParentRect())
            return part->ParentRect();
    }
    return GetComponent<RectTransform>();
}

namespace {

// The pixel in a rectangle's own units (pivot at the origin); false edge-on or outside a
// screen-space canvas.
bool PixelToLocal(const RectTransform& rect, glm::vec2 pixel, glm::vec2& out) {
    const std::optional<glm::mat4> m = rect.ToCanvasOutput();
    if (!m)
        return false;
    const glm::mat4& a = *m;
    // Inverts the 2x2 part of the matrix by determinants after taking off the translation. With a
    // scale of 2 and a translation of 100, pixel 140 gives 40 * 2 / 4 = 20.
    const float det = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    if (std::abs(det) < 1e-12f)
        return false;
    const glm::vec2 rhs = pixel - glm::vec2(a[3]);
    out = {(rhs.x * a[1][1] - a[1][0] * rhs.y) / det, (a[0][0] * rhs.y - rhs.x * a[0][1]) / det};
    return true;
}

}  // namespace

void Slider::SetFromPointer(glm::vec2 pixel) {
    const RectTransform* track = Track();
    glm::vec2 local;
    if (!track || !PixelToLocal(*track, pixel, local))
        return;
    const int axis = Axis();
    const float size = track->Size()[axis];
    if (size <= 0.0f)
        return;
    const float lo = track->LocalMin()[axis];
    // On a track from -100 with size 200, a local 50 gives 0.75, or 0.7 if the handle was grabbed
    // 10 units past its centre.
    float n = (local[axis] - _grabOffset[axis] - lo) / size;
    if (Reversed())
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // Comes first because it sets the down flag that OnDrag requires, and it refreshes the tint
    // even when the press is refused.
    Selectable::OnPointerDown(e);
    if (!IsInteractable())
        return;
    // Drops the offset of an earlier grab, which would otherwise shift a press on the track.
    _grabOffset = glm::vec2(0.0f);
    // Grabbing the handle keeps where on the handle it was taken.
    const RectTransform* handle = handleRect.Get();
    const std::optional<PixelRect> onScreen = handle ? handle->ScreenRect() : std::nullopt;
    glm::vec2 onHandle;
    if (onScreen && onScreen->Contains(e.position) && PixelToLocal(*handle, e.position, onHandle)) {
        // From the handle's centre to the pointer (handle units, which are the track's
        // unless the handle is scaled).
        _grabOffset = onHandle - (handle->LocalMin() + handle->Size() * 0.5f);
        return;
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || !PointerDown())
        return;
    SetFromPointer(e.position);
}

}  // namespace Platform
