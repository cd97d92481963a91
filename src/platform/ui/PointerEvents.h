#pragma once
// What the pointer tells interface elements, and the small handler interfaces through
// which they hear it. A component takes a notification by deriving from the interface
// (class MyButton : public Component, public IPointerClickHandler) and overriding its
// one function; the dispatcher finds handlers with dynamic_cast, so nothing registers.
//
// Who hears what (the primary pointer only: the mouse or the first finger):
//   enter / exit  every object between the newly hit element (or the old one) and the
//                 nearest ancestor both chains share, when the element under the
//                 pointer changes; exits before enters.
//   down          the nearest object from the hit element upwards that takes downs;
//                 when none does, the nearest that takes clicks becomes the pressed
//                 element. The press captures the pointer: up, click and the drags go
//                 to the elements chosen at the press, wherever the pointer goes.
//   up            the pressed element, on release.
//   click         the pressed element, on release over an element whose nearest click
//                 taker is that same object (down and up on the same element).
//   begin drag, drag, end drag
//                 the nearest object from the hit element upwards that takes drags,
//                 once the pointer has moved kDragThreshold pixels from the press; when
//                 that is not the pressed element, the pressed element gets its up at
//                 the start of the drag and no click.
// Every component of the chosen object that implements the interface hears it, in
// component order, if it is still active and enabled when its turn comes: a handler
// that hides or destroys objects during a notification makes the rest skip them.

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"

namespace Platform {

class GameObject;

// Movement, in window pixels, after which a press becomes a drag.
inline constexpr float kDragThreshold = 10.0f;

struct PointerEventData {
    glm::vec2 position{0.0f};       // window pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // movement since the last frame's dispatch
    glm::vec2 pressPosition{0.0f};  // where the current (or last) press began
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerCurrentRaycast;  // the element under the pointer now
    Ref<GameObject> pointerEnter;           // the element the pointer last entered
    Ref<GameObject> rawPointerPress;        // the element hit at the press
    Ref<GameObject> pointerPress;           // the element that took the press
    Ref<GameObject> pointerDrag;            // the element that takes the drags
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace Platform
