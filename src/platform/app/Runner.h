#pragma once
// What the headless and the windowed runner share: when a run ends and how it ends.
//
// A run plays frames 0, 1, 2, ... Before frame F runs, the input script's events of
// frame F are delivered. The run ends before frame F when F reaches the frame limit or
// the script quits at F, and after a frame in which the app asked to quit
// (AppServices::RequestQuit) or the window was closed. It then ends as the app ends on
// a desktop: the quit notification goes out once (the framework root saves on it).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/InputScript.h"

namespace Platform {

class Engine;

struct RunSettings {
    std::optional<long> frames;       // stop before this frame
    std::optional<double> frameTime;  // fixed frame time; headless runs need one
    InputScript* script = nullptr;    // optional; played from its first event
    // Optional: called before each frame, after the script's events of that frame, with
    // the frame's number (a program that plays through the input, like a person would).
    std::function<void(long)> beforeFrame;
    // Optional: asked after each frame; true ends the run there, as a quit request would.
    std::function<bool()> finished;
};

struct RunResult {
    long frames = 0;                // frames run
    bool scriptQuit = false;        // ended by the script's "quit"
    bool appQuit = false;           // ended by a quit request or the window closing
    bool screenshotFailed = false;  // a scripted screenshot could not be written
};

// Counts frames and decides, before each, whether it runs.
class RunControl {
public:
    RunControl(Engine& engine, const RunSettings& settings)
        : _engine(engine), _settings(settings) {}

    // Delivers the scripted events of the next frame; false when the run ends before it.
    bool BeginFrame();
    // After the frame: counts it; false when the app asked to quit during it.
    bool EndFrame();
    void AppQuit() { _result.appQuit = true; }

    long Frame() const { return _result.frames; }
    // The screenshots the script asked for in the frame begun last (taken once drawn).
    std::vector<std::string> TakeScreenshots() { return std::move(_screenshots); }
    const RunResult& Result() const { return _result; }

private:
    Engine& _engine;
    const RunSettings& _settings;
    RunResult _result;
    std::vector<std::string> _screenshots;
};

// Ends the run as the app does: the quit notification, once.
void QuitAsApp(Engine& engine);

}  // namespace Platform
