/*
 * Turns pointer, keyboard and scripted input into a joystick deflection and an aim button state.
 * The joystick caches its result per frame: Refresh does the work on the first read or in Update,
 * whichever comes first, and later reads return the stored value. The aim button stores nothing
 * and asks the input anew on each call. Both accept a press only inside their area and where no
 * interface element is hit.
 */
#include "platform/controls/Joystick.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/display/Screen.h"
#include "platform/input/Input.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/time/Clock.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

glm::vec2 ScreenSize(const ServiceRegistry& services) {
    return Screen::SizeOf(services.Find<Screen>());
}

glm::vec2 ClampLength(glm::vec2 v) {
    float length = glm::length(v);
    // Shortens only vectors beyond length 1, so (3, 4) becomes (0.6, 0.8) and the zero vector is
    // never divided by its length.
    return length > 1.0f ? v / length : v;
}

// Whether the screen-space interface takes the pointer at `point`: an element in front
// (a menu's button or slider, a popup, a panel that blocks input) gets the press, and the
// controls beneath it do not, as with any other interface element behind it.
bool InterfaceTakes(const ServiceRegistry& services, glm::vec2 point) {
    UiSystem* ui = services.Find<UiSystem>();
    return ui && HitTest(ui->CanvasesFrontToBack(), point) != nullptr;
}

}  // namespace

bool InScreenArea(const glm::vec4& area, glm::vec2 point, glm::vec2 screenSize) {
    // An empty or inverted area takes nothing. Without this test a zero-sized area would still
    // match a point exactly on it, as the edges below are inclusive.
    if (area.z <= area.x || area.w <= area.y)
        return false;
    glm::vec2 f = point / screenSize;
    return f.x >= area.x && f.x <= area.z && f.y >= area.y && f.y <= area.w;
}

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("area", &Joystick::area)
        .Field("radius", &Joystick::radius)
        .Field("deadZone", &Joystick::deadZone)
        .Field("keyboard", &Joystick::keyboard);
}

void Joystick::Refresh() const {
    // Returns before the frame is recorded, so a joystick enabled later in the same frame still
    // works out its value.
    if (!IsActiveAndEnabled()) {
        _value = glm::vec2(0.0f);
        return;
    }
    const ServiceRegistry& services = Services();
    const long frame = services.Get<Clock>().FrameCount();
    if (frame == _frame)
        return;
    _frame = frame;
    const Input& input = services.Get<Input>();

    // The drag follows the pointer even when a script overrides the value, so a finger
    // that is down when the script lets go still steers.
    if (input.PointerDown() && InScreenArea(area, input.PointerPosition(), ScreenSize(services)) &&
        !InterfaceTakes(services, input.PointerPosition())) {
        // Only the press is tested against the area; once begun, the drag may leave it, and the
        // origin stays where the finger went down.
        _dragging = true;
        _origin = input.PointerPosition();
    }
    // Comes after the press test, so a drag whose pointer is no longer held does not outlast this
    // frame.
    if (!input.PointerHeld())
        _dragging = false;

    glm::vec2 v(0.0f);
    if (input.HasScriptedJoystick()) {
        // Clamped per axis, so a scripted (1, 1) stays as it is, unlike a drag or the keys, which
        // are limited to length 1.
        v = glm::clamp(input.ScriptedJoystick(), glm::vec2(-1.0f), glm::vec2(1.0f));
    } else if (_dragging) {
        // At least one pixel, so a radius of 0 does not divide by zero. With radius 120, a drag of
        // 60 pixels to the right gives (0.5, 0) and one of 240 gives (1, 0).
        float r = std::max(1.0f, static_cast<float>(radius));
        v = ClampLength((input.PointerPosition() - _origin) / r);
    } else if (keyboard) {
        auto held = [&](const char* a, const char* b) {
            return input.GetKey(a) || input.GetKey(b);
        };
        // Opposite keys cancel out. Two neighbouring directions give (1, 1), which the clamp
        // brings to about (0.71, 0.71), so diagonals are no stronger.
        v.x = (held("D", "RightArrow") ? 1.0f : 0.0f) - (held("A", "LeftArrow") ? 1.0f : 0.0f);
        v.y = (held("W", "UpArrow") ? 1.0f : 0.0f) - (held("S", "DownArrow") ? 1.0f : 0.0f);
        v = ClampLength(v);
    }
    // Applies to every source and does not rescale the rest: with a dead zone of 0.2, a deflection
    // of 0.25 still reads 0.25.
    if (glm::length(v) < deadZone)
        v = glm::vec2(0.0f);
    _value = v;
}

glm::vec2 Joystick::Direction() const {
    Refresh();
    return _value;
}

void Joystick::Update() {
    Refresh();
}

void Joystick::OnDisable() {
    // A finger still down does not resume the drag after re-enabling, since that takes a new
    // press. Resetting the frame makes the next read work the value out afresh.
    _dragging = false;
    _value = glm::vec2(0.0f);
    _frame = -1;
}

void AimButton::Describe(TypeBuilder<AimButton>& t) {
    t.Field("area", &AimButton::area).Field("key", &AimButton::key);
}

bool AimButton::PointerInArea() const {
    const Input& input = Services().Get<Input>();
    return InScreenArea(area, input.PointerPosition(), ScreenSize(Services())) &&
           !InterfaceTakes(Services(), input.PointerPosition());
}

bool AimButton::Held() const {
    if (!IsActiveAndEnabled())
        return false;
    const Input& input = Services().Get<Input>();
    // The pointer's present position counts, so a finger that slides into the area holds the
    // button too. The area and interface tests run only while the pointer is held.
    return input.ScriptedAimHeld() || input.GetKey(key) || (input.PointerHeld() && PointerInArea());
}

bool AimButton::Pressed() const {
    if (!IsActiveAndEnabled())
        return false;
    const Input& input = Services().Get<Input>();
    return input.ScriptedAimDown() || input.GetKeyDown(key) ||
           (input.PointerDown() && PointerInArea());
}

bool AimButton::Released() const {
    if (!IsActiveAndEnabled())
        return false;
    const Input& input = Services().Get<Input>();
    return input.ScriptedAimUp() || input.GetKeyUp(key) || (input.PointerUp() && PointerInArea());
}

}  // namespace Platform
