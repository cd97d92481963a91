#pragma once
// RectTransform: the interface element's rectangle, placed relative to its parent's
// rectangle.
//
// Units and conventions: rectangle units are the canvas's own units (reference pixels for
// a screen-space canvas, which its scale factor turns into window pixels; panel units for
// a world-space canvas, which its Transform places and scales in the world). Screen
// rectangles are window pixels with the origin at the bottom-left, like the pointer.
//
// Layout: the anchors are fractions of the parent's rectangle. The element's size is the
// anchors' span of the parent plus sizeDelta; anchoredPosition is the offset of its pivot
// from the point the pivot picks between the anchors. With both anchors at one point the
// element has the size sizeDelta and anchoredPosition moves its pivot from that point.
// The object's Transform adds its rotation, scale and local z on top.
//
// The rectangle owns the x and y of its Transform's local position: the canvas's layout
// pass writes them from the fields above. A change made to the Transform in between (a
// move of the object's world position) is not lost: the pass, and every query before it,
// takes it as a change of anchoredPosition.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Canvas;
class CanvasGroup;
class Graphic;
template <typename T>
class TypeBuilder;

// A rectangle in window pixels, origin bottom-left.
struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class RectTransform final : public Component {
public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};

    // The rectangle's size: the anchors' share of the parent rectangle plus sizeDelta.
    // The root of a screen-space canvas is the window's size in canvas units; any other
    // rectangle without a parent rectangle has the size sizeDelta.
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Makes Size() equal `size` with the current anchors (changes sizeDelta only).
    void SetSize(glm::vec2 size);
    // The rectangle in its own units, relative to its pivot: (min corner, size).
    glm::vec2 LocalMin() const { return -pivot * Size(); }

    // The canvas this rectangle belongs to: the topmost Canvas on it or above it, reached
    // through an unbroken chain of rectangles. Null outside any canvas.
    Canvas* RootCanvas() const;

    // From the rectangle's own units (pivot at the origin) to the canvas's output space:
    // window pixels for a screen-space canvas, world units for a world-space one. Empty
    // outside any canvas.
    std::optional<glm::mat4> ToCanvasOutput() const;
    // The four corners (bottom-left, top-left, top-right, bottom-right) in the canvas's
    // output space.
    std::optional<std::array<glm::vec3, 4>> Corners() const;
    // The window pixels the rectangle covers (the bounds of its corners when rotated).
    // Empty outside a screen-space canvas: a world-space panel needs a camera to reach
    // the screen.
    std::optional<PixelRect> ScreenRect() const;
    // The pivot in window pixels (empty outside a screen-space canvas).
    std::optional<glm::vec2> ScreenPosition() const;
    // Moves the element (through anchoredPosition) so that its pivot lands on `pixel`;
    // does nothing outside a screen-space canvas.
    void SetScreenPosition(glm::vec2 pixel);

    static void Describe(TypeBuilder<RectTransform>& t);

    // The live rectangle of an object, found by exact type (no cast chain: hit tests ask
    // it for every element).
    static RectTransform* Of(const GameObject& object);
    // The enabled graphics and canvas groups of its object while the object is active,
    // kept up to date by their OnEnable and OnDisable (and taken afresh here), so walks
    // need not search the object's components.
    const std::vector<const Graphic*>& Graphics() const { return _graphics; }
    const std::vector<const CanvasGroup*>& Groups() const { return _groups; }
    void OnEnable() override;
    void OnDisable() override;

    // For walks down a canvas (layout pass, hit tests), which carry the parent's size,
    // pivot and matrix down instead of asking each element to climb to its canvas.
    // The parent's rectangle, when the parent has one.
    const RectTransform* ParentRect() const;
    // Where the pivot sits in the parent's rectangle units (relative to the parent's
    // pivot), for the given parent size and pivot.
    glm::vec2 LocalPivotPosition(glm::vec2 parentSize, glm::vec2 parentPivot) const {
        const glm::vec2 parentMin = -parentPivot * parentSize;
        const glm::vec2 aMin = parentMin + anchorMin * parentSize;
        const glm::vec2 aMax = parentMin + anchorMax * parentSize;
        return aMin + (aMax - aMin) * pivot + anchoredPosition;
    }
    // A move of the Transform made since the last layout pass, in rectangle units.
    glm::vec2 PendingMove() const;
    // The same, given the object's Transform (for walks that hold it already).
    glm::vec2 PendingMove(const Transform& own) const {
        return _hasWritten ? glm::vec2(own.LocalPosition()) - _written : glm::vec2(0.0f);
    }
    // The local matrix below a parent of the given size and pivot.
    glm::mat4 LocalMatrix(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    // parent * LocalMatrix(...), with a shortcut for the usual unturned, unscaled element.
    glm::mat4 BelowParent(const glm::mat4& parent, glm::vec2 parentSize,
                          glm::vec2 parentPivot) const;
    // Layout pass: takes over a pending Transform move, then writes the Transform.
    void SyncTransform(glm::vec2 parentSize, glm::vec2 parentPivot);
    // Size below a parent of the given size.
    glm::vec2 SizeIn(glm::vec2 parentSize) const {
        return (anchorMax - anchorMin) * parentSize + sizeDelta;
    }

private:
    friend class Graphic;
    friend class CanvasGroup;
    // Defined here: Graphic.cpp and CanvasGroup.cpp instantiate it too (a definition in
    // one .cpp links only where that compiler happens to keep its own copy; clang's don't).
    template <typename T>
    static void Attach(std::vector<const T*>& list, const T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }

    std::vector<const Graphic*> _graphics;
    std::vector<const CanvasGroup*> _groups;
    glm::vec2 _written{0.0f};  // local x/y last written to the Transform
    bool _hasWritten = false;
};

}  // namespace Platform
