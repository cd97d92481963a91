#pragma once
// Hit testing and pointer dispatch for the screen-space canvases.
//
// HitTest is pure: it reads the canvases and their trees and changes nothing. It visits
// canvases front first, and inside each the elements front to back, the reverse of
// drawing order (later siblings and children in front of what precedes them), and
// answers the first element that
//   - is active in the hierarchy and lies inside its canvas's tree of rectangles,
//   - has an enabled Graphic with raycastTarget on,
//   - is not in a canvas group that stops blocking input (blocksRaycasts off on an
//     enabled group on it or above it, up to a group that ignores its parents), and
//   - contains the point (its rectangle with its Transform's rotation and scale).
// Alpha does not matter: an invisible panel whose group blocks input still blocks (the
// scene loader's overlay works so). Non-interactable groups do not stop hits either:
// the element is hit and takes the notifications, and controls refuse to act on them
// (Selectable::IsInteractable), so a tap on a disabled button goes nowhere else.
// World-space canvases take no pointer: they need a camera to meet a screen point.
//
// PointerDispatcher turns the primary pointer's state, once a frame, into the
// notifications of PointerEvents.h.

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {

class Canvas;
class GameObject;
class Input;
class RectTransform;
class UiSystem;

GameObject* HitTest(std::span<Canvas* const> frontToBack, glm::vec2 pixel);

// Whether a tap at the centre of the element's screen rectangle would reach it now: it
// is active, interactable (its groups and, for a control, its own switch) and the hit
// test there lands on it or on something inside it, so nothing blocking covers it.
bool IsHitTestable(UiSystem& ui, const RectTransform& rect);

class PointerDispatcher {
public:
    // One frame of the pointer: position, press and release as the Input saw them.
    void Process(UiSystem& ui, const Input& input);

    // The same steps, for callers that drive the pointer themselves.
    void Move(UiSystem& ui, glm::vec2 pixel);
    void Press(UiSystem& ui, glm::vec2 pixel);
    void Release(UiSystem& ui, glm::vec2 pixel);

    const PointerEventData& Data() const { return _data; }
    bool IsPressed() const { return _pressed; }

private:
    void Hover(GameObject* hit);
    void Drag();
    void Locate(UiSystem& ui, glm::vec2 pixel);

    PointerEventData _data;
    std::vector<Ref<GameObject>> _hovered;  // the entered element, then its ancestors
    bool _pressed = false;
    bool _located = false;
};

}  // namespace Platform
