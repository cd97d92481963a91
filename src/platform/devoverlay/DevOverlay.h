#pragma once
// The developer overlay: a Dear ImGui window over the game with the last frames' CPU
// times (logic, physics, render), the renderer's draw calls and triangles, the object
// trees of the loaded scenes with each component's fields (numbers, bools and colours
// editable), and the sections the layers above give it (the game state, the saved
// values). Only while `debugControl` says so, F1 shows and hides it; hidden, it draws
// nothing and takes no input, and Dear ImGui is not even started until it first shows.

#include <SDL_events.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/devoverlay/FrameHistory.h"
#include "platform/devoverlay/OverlayToggle.h"
#include "platform/object/Json.h"

struct SDL_Window;
struct ImGuiContext;

namespace Platform {

class Input;
class SceneManager;
struct RenderStats;

// A part of the overlay that a layer above the engine fills: its title and what it
// shows, read again a few times a second while the overlay shows.
struct OverlaySection {
    std::string title;
    std::function<Json()> read;
};

class DevOverlay {
public:
    // The window and its current GL context; `gles` when that is OpenGL ES 3.0.
    DevOverlay(SDL_Window* window, void* glContext, bool gles);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // The framework's debug control; unset, the overlay never shows.
    std::function<bool()> debugControl;
    std::vector<OverlaySection> sections;

    // Before the frame, after its input is delivered: F1 and the debug control decide
    // whether it shows this frame.
    void BeginFrame(const Input& input);
    bool Visible() const { return _toggle.Visible(); }
    // True when the event is the overlay's alone; a hidden overlay takes none.
    bool TakeEvent(const SDL_Event& event);
    // After the frame: what it cost.
    void RecordFrame(double logicMs, double physicsMs, double renderMs, const RenderStats& stats);
    // Draws over the frame the renderer drew, when shown.
    void Draw(SceneManager& scenes, glm::ivec2 pixelSize);

private:
    bool Start();
    void DrawFrameTimes();
    void DrawObjects(SceneManager& scenes);
    void DrawSections();

    SDL_Window* _window;
    void* _glContext;
    bool _gles;
    OverlayToggle _toggle;
    ImGuiContext* _imgui = nullptr;  // made when the overlay first shows
    bool _failed = false;            // could not start: stays hidden
    FrameHistory _history;
    int _drawCalls = 0;
    long long _triangles = 0;
    int _objectsDrawn = 0;
    int _objectsCulled = 0;
    std::vector<Json> _sectionValues;
    unsigned long long _sectionsReadAt = 0;
    std::string _editError;
};

}  // namespace Platform
