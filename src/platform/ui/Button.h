#pragma once
// Button: a clickable interface element. A click counts only on an active, enabled
// button that is interactable itself and not switched off by a canvas group above it.

#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class Button : public Component {
public:
    bool interactable = true;

    Event<> OnClick;

    // Its own switch and the canvas groups above it.
    bool IsInteractable() const;
    // A click (from the pointer or from code): invokes OnClick when it counts.
    void Click();

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace Platform
