/*
 * Decides before and after each frame whether the run goes on, with one counter serving as both
 * the frames run so far and the number of the next one.
 */
#include "platform/app/Runner.h"

#include "platform/app/Engine.h"

namespace Platform {

bool RunControl::BeginFrame() {
    const long frame = _result.frames;
    // With a limit of 3, frames 0 to 2 run and the script's events of frame 3 are not delivered.
    if (_settings.frames && frame >= *_settings.frames)
        return false;
    if (_settings.script) {
        InputTarget target{Engine::Input(), Engine::App()};
        const bool quit = _settings.script->DeliverFrame(frame, target);
        _screenshots = std::move(target.screenshots);
        if (quit) {
            _result.scriptQuit = true;
            return false;
        }
    }
    if (_settings.beforeFrame)
        _settings.beforeFrame(frame);
    return true;
}

bool RunControl::EndFrame() {
    // Counted first, so a frame that ends the run is included.
    ++_result.frames;
    if (Engine::App().QuitRequested()) {
        _result.appQuit = true;
        return false;
    }
    if (_settings.finished && _settings.finished())
        return false;
    return true;
}

void QuitAsApp(Engine&) {
    Engine::App().OnQuit.Invoke();
}

}  // namespace Platform
