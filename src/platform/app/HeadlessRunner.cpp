/*
 * Drives the engine with one constant frame time, between RunControl's begin and end of each
 * frame, until either of them stops the run.
 */
#include "platform/app/HeadlessRunner.h"

#include "platform/app/Engine.h"

namespace Platform {

RunResult HeadlessRunner::Run(Engine& engine, const RunSettings& settings) {
    const float dt = static_cast<float>(settings.frameTime.value_or(kDefaultFrameTime));
    RunControl control(engine, settings);
    while (control.BeginFrame()) {
        engine.Frame(dt);
        if (!control.EndFrame())
            break;
    }
    QuitAsApp(engine);
    return control.Result();
}

}  // namespace Platform
