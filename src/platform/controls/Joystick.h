#pragma once
// On-screen controls for touch play, also driven by the desktop keyboard and by input
// scripts: the joystick (a deflection in -1..1 on each axis) and the aim button.
//
// Joystick: a finger pressed inside `area` (fractions of the screen: left, bottom, right,
// top), where no element of a screen-space canvas takes it, becomes the joystick's centre, and
// dragging it `radius` pixels away deflects it fully. Without a drag, W A S D and the arrow keys
// deflect it; a scripted deflection
// ("joystick X Y") wins over both until "joystick 0 0". The value is worked out once a
// frame, when first read or at Update, so readers see this frame's input whatever order
// they run in.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class Input;

class Joystick : public Component {
public:
    static void Describe(TypeBuilder<Joystick>& t);

    glm::vec4 area{0.0f, 0.0f, 1.0f, 0.6f};
    NotNegative<float> radius{120.0f};  // pixels for a full deflection
    float deadZone = 0.0f;              // deflections shorter than this read as none
    bool keyboard = true;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    glm::vec2 Direction() const;
    bool IsDragging() const { return _dragging; }
    // The screen point the drag started from (the centre of the drawn joystick).
    glm::vec2 DragOrigin() const { return _origin; }

    void Update() override;
    void OnDisable() override;

private:
    void Refresh() const;

    mutable long _frame = -1;
    mutable glm::vec2 _value{0.0f};
    mutable bool _dragging = false;
    mutable glm::vec2 _origin{0.0f};
};

// The aim button: Space on the keyboard, a press inside `area` (fractions of the screen;
// zero size: no touch area) where no interface element takes it, or the scripted
// "aim-down" / "aim-up".
class AimButton : public Component {
public:
    static void Describe(TypeBuilder<AimButton>& t);

    glm::vec4 area{0.0f};
    std::string key = "Space";

    bool Held() const;
    bool Pressed() const;   // went down this frame
    bool Released() const;  // went up this frame

private:
    bool PointerInArea() const;
};

// Whether a screen point (pixels) lies in an area given as fractions of the screen.
bool InScreenArea(const glm::vec4& area, glm::vec2 point, glm::vec2 screenSize);

}  // namespace Platform
