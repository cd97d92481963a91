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
    // Called once a frame has seen this frame's presses and releases.
    void EndFrame() {
        _down.clear();
        _up.clear();
        _pointerDown = _pointerUp = false;
    }
    void ReleaseAll() {
        for (auto& k : _held)
            _up.insert(k);
        _held.clear();
        if (_pointerHeld)
            _pointerUp = true;
        _pointerHeld = false;
    }

private:
    // Transparent comparison: look-ups by string_view allocate nothing.
    std::set<std::string, std::less<>> _held, _down, _up;
    glm::vec2 _pointer{0.0f};
    bool _pointerHeld = false, _pointerDown = false, _pointerUp = false, _pointerSeen = false;
};

}  // namespace Platform
