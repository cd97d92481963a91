#include "platform/ui/Button.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableOf(GetGameObject());
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    OnClick.Invoke();
}

}  // namespace Platform
