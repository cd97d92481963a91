/*
 * Routes pointer clicks through the same Click() that code calls, so both pass one check before
 * OnClick fires.
 */
#include "platform/ui/Button.h"

#include "platform/data/FieldCodec.h"

namespace Platform {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Base<Selectable>();
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

}  // namespace Platform
