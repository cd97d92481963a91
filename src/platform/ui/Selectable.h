#pragma once
// Selectable: the base of controls the pointer works (Button, Slider). It knows whether
// the control may act (its own switch and the canvas groups above it) and tints its
// target graphic by state: disabled when it may not act, pressed while the pointer that
// went down on it is held, highlighted while the pointer is over it, normal otherwise.
// The tint multiplies the graphic's colour (Graphic::tint) and changes at once; the
// renderer may fade between tints.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

class Graphic;
template <typename T>
class TypeBuilder;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // unset: the graphic on the same object, taken at Awake
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own switch and the canvas groups above it.
    bool IsInteractable() const;
    State CurrentState() const;
    // Sets the target graphic's tint for the current state (the layout pass calls it each
    // frame, so a group switched off elsewhere greys the control out).
    void RefreshTint();

    void Awake() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    bool PointerInside() const { return _inside; }
    bool PointerDown() const { return _down; }

private:
    bool _inside = false;
    bool _down = false;
};

}  // namespace Platform
