#pragma once
// Canvas: the root of a tree of interface rectangles, and how that tree reaches the
// screen or the world.
//
// A screen-space canvas covers the window. Its rectangle is the window measured in
// canvas units: the scale factor turns canvas units into window pixels so that the
// reference resolution (720 x 1280, portrait) fits the window, matching its width, its
// height or a blend of both (matchWidthOrHeight 0 = width, 1 = height; the blend is
// taken in log space, so a window twice as wide and half as tall keeps scale 1 at 0.5).
// The canvas drives its root Transform: position = the pivot in window pixels,
// rotation none, scale = the scale factor, so every element's Transform world position
// reads in window pixels.
//
// A world-space canvas is a panel placed in the world by its own Transform, with its own
// size (the root rectangle's sizeDelta, in panel units) and scale (the Transform's);
// its tree is laid out the same way and the renderer draws it in the world.
//
// Drawing order: canvases by sortingOrder (higher in front), among equals the one enabled
// later in front; inside a canvas a parent is drawn before its children and earlier
// siblings before later ones. A Canvas below another canvas's rectangle is an ordinary
// element of that canvas.

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"
#include "platform/scene/Component.h"

namespace Platform {

class RectTransform;
class UiSystem;
template <typename T>
class TypeBuilder;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{720.0f, 1280.0f};  // canvas units the design is made for
    float matchWidthOrHeight = 0.0f;                 // 0: fit the width, 1: the height

    bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    // Window pixels per canvas unit (1 for a world-space canvas).
    float ScaleFactor() const;
    // The window size in pixels: the engine's Screen (its default outside an engine).
    glm::vec2 ScreenSize() const;
    // Not below another canvas's rectangle: only root canvases draw and take the pointer.
    bool IsRootCanvas() const;
    // Its own rectangle (null when the object has none: the canvas then acts as one with
    // the default pivot).
    RectTransform* Rect() const;
    // The root rectangle's size in canvas units.
    glm::vec2 RootSize() const;
    glm::vec2 RootPivot() const;
    // From root-rectangle units (pivot at the origin) to window pixels (screen space) or
    // world units (world space).
    glm::mat4 RootMatrix() const;

    // The layout pass: horizontal layouts arrange their children (top-down), sliders
    // place their fill and handle, and every rectangle writes its Transform.
    void Layout();

    // Registration order, for drawing order among canvases of one sortingOrder.
    unsigned EnableOrder() const { return _enableOrder; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Canvas>& t);

private:
    unsigned _enableOrder = 0;
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::RenderMode, "ScreenSpaceOverlay", "WorldSpace");
