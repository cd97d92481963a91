#pragma once
// Button: a clickable interface element. A click counts only on an active, enabled
// button that is interactable itself and not switched off by a canvas group above it;
// the pointer clicks it through IPointerClickHandler (down and up on the button), code
// through Click(). Hover and press tint its target graphic (Selectable).

#include "platform/event/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    // A click (from the pointer or from code): invokes OnClick when it counts.
    void Click();
    void OnPointerClick(PointerEventData& e) override;

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace Platform
