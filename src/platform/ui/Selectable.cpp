/*
 * Turns pointer events and the interactable switches into one visual state and writes that state's
 * colour to the target graphic. The handlers only keep the two flags for inside and down; the
 * state is worked out afresh on each refresh, so nothing stored can disagree with the switches.
 */
#include "platform/ui/Selectable.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableOf(GetGameObject());
}

Selectable::State Selectable::CurrentState() const {
    // The order of the tests ranks the states: a control held with the pointer over it is Pressed,
    // and one that may not act is Disabled whatever the flags say.
    if (!IsInteractable())
        return State::Disabled;
    if (_down)
        return State::Pressed;
    if (_inside)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    switch (CurrentState()) {
        case State::Normal:
            g->tint = normalColor;
            break;
        case State::Highlighted:
            g->tint = highlightedColor;
            break;
        case State::Pressed:
            g->tint = pressedColor;
            break;
        case State::Disabled:
            g->tint = disabledColor;
            break;
    }
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
    RefreshTint();
}

void Selectable::OnDisable() {
    // Without this, a control disabled while held would come back still pressed.
    _inside = _down = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Only the press depends on the switches. The release clears the flag unconditionally, so a
    // control switched off while held does not stay down.
    if (IsInteractable())
        _down = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _down = false;
    RefreshTint();
}

}  // namespace Platform
