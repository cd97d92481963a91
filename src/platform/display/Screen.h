#pragma once
// Screen: the size of the window the game shows in, in window units (what the pointer, the
// screen-space canvases and the cameras' projections measure in; a high-density display
// draws more pixels than that). The engine owns one and provides it to its services; the
// window runner keeps it at the window's size before each frame. Headless runs keep the
// portrait default, so projections and layouts give the same answers with and without a
// window.
//
// A minimised window reports no size: the screen keeps the last one it had, so scale
// factors and projections stay finite while nothing is drawn.

#include <glm/glm.hpp>

namespace Platform {

class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    glm::ivec2 Size() const { return _size; }
    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    // A size without area (a minimised window) is ignored.
    void SetSize(glm::ivec2 size) {
        if (size.x > 0 && size.y > 0)
            _size = size;
    }

    // The size of `screen`, or the default for a part outside any engine (a dormant
    // template's copy, a test without one).
    static glm::vec2 SizeOf(const Screen* screen) {
        return screen ? glm::vec2(screen->_size) : glm::vec2(kDefaultWidth, kDefaultHeight);
    }

private:
    glm::ivec2 _size{kDefaultWidth, kDefaultHeight};
};

}  // namespace Platform
