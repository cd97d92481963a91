#pragma once
// Runs the game without a window: every frame lasts the same fixed time, input comes
// only from the script, and frames run back to back as fast as the machine allows, so
// a run with the same content, seed and input is the same run.

#include "platform/app/Runner.h"

namespace Platform {

class HeadlessRunner {
public:
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;

    // Plays frames until the run ends (see Runner.h), then quits as the app would.
    // Without a frame limit, a script quit or a quit request it runs on forever.
    static RunResult Run(Engine& engine, const RunSettings& settings);
};

}  // namespace Platform
