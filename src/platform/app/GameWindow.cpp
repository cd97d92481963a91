/*
 * Opens an SDL window with an OpenGL context and clears and presents its frames. Open fills the
 * object step by step, storing each handle or flag as soon as its resource exists; on failure it
 * returns null, and the destructor of the half-built object releases what was acquired. Clear and
 * Present use the window and the GL pointers untested, so they depend on Open having succeeded.
 */
#include "platform/app/GameWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <fmt/format.h>

#include <cstring>

namespace Platform {

// Fetched from the context rather than linked, so the same code works whichever GL
// library (GLX or EGL) SDL picked for this display.
struct GameWindow::GlFunctions {
    void(APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* clearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* clear)(GLbitfield) = nullptr;
};

namespace {
constexpr const char* kHeadlessHint = "run with --headless for a windowless run";
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    auto w = std::make_unique<GameWindow>(Key{});
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("cannot open a window: {}; {}", SDL_GetError(), kHeadlessHint);
        return nullptr;
    }
    // Set straight after the start succeeds, so that any early return below shuts the video
    // subsystem down again.
    w->_videoStarted = true;
    // With no display SDL quietly falls back to a driver whose windows nobody sees. A
    // player would stare at nothing; only an explicit choice (screenshot tests) gets one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // An empty SDL_VIDEODRIVER counts as no choice. With it set to "offscreen" the window opens;
    // with it unset, the same driver is refused.
    if (invisible && !(asked && *asked)) {
        error = fmt::format(
            "cannot open a window: no display found (SDL fell back to its \"{}\" "
            "driver); {}",
            driver, kHeadlessHint);
        return nullptr;
    }

    // These attributes must be set before the window is created, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    w->_window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) {
        error = fmt::format("cannot open a window: {}; {}", SDL_GetError(), kHeadlessHint);
        return nullptr;
    }
    // Creating the context also makes it current, which the swap interval and the function lookups
    // below need.
    w->_context = SDL_GL_CreateContext(w->_window);
    w->_gles = options.gles;
    if (!w->_context) {
        error = fmt::format("cannot create an {} context: {}; {}",
                            options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetError(),
                            kHeadlessHint);
        return nullptr;
    }
    // Adaptive vsync first (no stall when a frame is late), then plain vsync; without
    // either the runner's own pacing holds the frame rate.
    w->_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;

    w->_gl = std::make_unique<GlFunctions>();
    w->_gl->viewport =
        reinterpret_cast<decltype(w->_gl->viewport)>(SDL_GL_GetProcAddress("glViewport"));
    w->_gl->clearColor =
        reinterpret_cast<decltype(w->_gl->clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
    w->_gl->clear = reinterpret_cast<decltype(w->_gl->clear)>(SDL_GL_GetProcAddress("glClear"));
    if (!w->_gl->viewport || !w->_gl->clearColor || !w->_gl->clear) {
        error = fmt::format("the OpenGL library lacks basic functions ({}); {}", SDL_GetError(),
                            kHeadlessHint);
        return nullptr;
    }
    return w;
}

// The constructor is public because make_unique calls it; the private Key type keeps outside code
// from naming its argument.
GameWindow::GameWindow(Key) {}

// Releases in reverse order of creation: context, window, subsystem. Each is tested because Open
// can give up between any two of them.
GameWindow::~GameWindow() {
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    if (_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GameWindow::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 GameWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void GameWindow::Clear() {
    // The viewport is in drawable pixels, not window units: where a 400 by 800 window has an 800
    // by 1600 surface, Size() would cover just a quarter of it. Reading it on every call also
    // follows resizes.
    const glm::ivec2 size = DrawableSize();
    _gl->viewport(0, 0, size.x, size.y);
    _gl->clearColor(0.07f, 0.08f, 0.10f, 1.0f);
    _gl->clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace Platform
