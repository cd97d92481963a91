#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0),
// portrait by default and resizable. Owning one means video is initialised, the window exists and
// its context is current; destroying it undoes all three.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/display/Screen.h"

struct SDL_Window;

namespace Platform {

struct WindowOptions {
    std::string title = "Corvane";
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool gles = false;  // OpenGL ES 3.0 (what phones have) instead of OpenGL 3.3 core
};

class GameWindow {
public:
    // Null when no window or no context could be had; `error` then says why, in words
    // a player can act on.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);

private:
    struct Key {};

public:
    explicit GameWindow(Key);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    void* Context() const { return _context; }  // the SDL_GLContext, current while it lives
    bool Gles() const { return _gles; }
    // Size in window pixels, the space pointer positions are in.
    glm::ivec2 Size() const;
    // Size of the drawable surface (differs from Size() on high-density displays).
    glm::ivec2 DrawableSize() const;
    bool VSync() const { return _vsync; }

    // Clears the frame to the background colour; the renderer draws on top later.
    void Clear();
    void Present();

private:
    struct GlFunctions;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _gles = false;
    bool _videoStarted = false;
    std::unique_ptr<GlFunctions> _gl;
};

}  // namespace Platform
