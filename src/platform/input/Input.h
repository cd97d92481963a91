#pragma once
// Input state of the current frame: keys by name ("LeftShift", "S", "Escape", ...)
// held, pressed and released this frame, and the primary pointer (pixels, origin
// bottom-left). Window and headless runners feed it between frames.

#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Platform {

class Input {
public:
    bool GetKey(std::string_view name) const { return _held.find(name) != _held.end(); }
    bool GetKeyDown(std::string_view name) const { return _down.find(name) != _down.end(); }
    bool GetKeyUp(std::string_view name) const { return _up.find(name) != _up.end(); }

    bool PointerHeld() const { return _pointerHeld; }
    bool PointerDown() const { return _pointerDown; }
    bool PointerUp() const { return _pointerUp; }
    glm::vec2 PointerPosition() const { return _pointer; }
    // False until the pointer has moved or pressed once: before that its position means
    // nothing, and nothing is under it.
    bool PointerSeen() const { return _pointerSeen; }

    // Scripted controls (input scripts): a joystick deflection held until the next one
    // (none: the joystick reads its own sources), and the aim button.
    bool HasScriptedJoystick() const { return _hasScriptedJoystick; }
    glm::vec2 ScriptedJoystick() const { return _scriptedJoystick; }
    bool ScriptedAimHeld() const { return _aimHeld; }
    bool ScriptedAimDown() const { return _aimDown; }
    bool ScriptedAimUp() const { return _aimUp; }

    // Feeding, between frames.
    void KeyDown(const std::string& name) {
        if (_held.insert(name).second)
            _down.insert(name);
    }
    void KeyUp(const std::string& name) {
        if (_held.erase(name))
            _up.insert(name);
    }
    void PointerPress(glm::vec2 p) {
        _pointer = p;
        _pointerSeen = true;
        if (!_pointerHeld)
            _pointerDown = true;
        _pointerHeld = true;
    }
    void PointerMove(glm::vec2 p) {
        _pointer = p;
        _pointerSeen = true;
    }
    void PointerRelease(glm::vec2 p) {
        _pointer = p;
        _pointerSeen = true;
        if (_pointerHeld)
            _pointerUp = true;
        _pointerHeld = false;
    }
    // A deflection of (0, 0) releases the joystick to its own sources.
    void SetScriptedJoystick(glm::vec2 deflection) {
        _scriptedJoystick = deflection;
        _hasScriptedJoystick = deflection != glm::vec2(0.0f);
    }
    void ScriptedAimPress() {
        if (!_aimHeld)
            _aimDown = true;
        _aimHeld = true;
    }
    void ScriptedAimRelease() {
        if (_aimHeld)
            _aimUp = true;
        _aimHeld = false;
    }
    // Called once a frame has seen this frame's presses and releases.
    void EndFrame() {
        _down.clear();
        _up.clear();
        _pointerDown = _pointerUp = false;
        _aimDown = _aimUp = false;
    }
    void ReleaseAll() {
        for (auto& k : _held)
            _up.insert(k);
        _held.clear();
        if (_pointerHeld)
            _pointerUp = true;
        _pointerHeld = false;
        ScriptedAimRelease();
        SetScriptedJoystick(glm::vec2(0.0f));
    }

private:
    // Transparent comparison: look-ups by string_view allocate nothing.
    std::set<std::string, std::less<>> _held, _down, _up;
    glm::vec2 _pointer{0.0f};
    bool _pointerHeld = false, _pointerDown = false, _pointerUp = false, _pointerSeen = false;
    glm::vec2 _scriptedJoystick{0.0f};
    bool _hasScriptedJoystick = false;
    bool _aimHeld = false, _aimDown = false, _aimUp = false;
};

}  // namespace Platform
