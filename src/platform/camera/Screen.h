#pragma once
// The size of the surface the game draws on, in pixels. The window runner keeps it up
// to date; headless runs keep the portrait default, so projections through the screen
// give the same answers with and without a window.

namespace Platform {

struct Screen {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

}  // namespace Platform
