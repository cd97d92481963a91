// Which runs reach for an audio device. SDL is pointed at a driver that does not exist, so
// any attempt to open a device shows as the mixer's one "no audio device" warning.

#include <gtest/gtest.h>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

constexpr const char* kNoDevice = "Audio: no audio device";

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    size_t deviceWarnings;
};

// The splash plays its ambient track from the first frame, so every run below starts a
// sound. A headless run opens nothing, whatever SDL_AUDIODRIVER says (it once waited tens
// of milliseconds at exit for SDL's dummy device); a windowed run still opens one.
TEST(RunAudio, OnlyAWindowedRunOpensAnAudioDevice) {
    const RunCase cases[] = {
        {"headless", {"--headless"}, {{"SDL_AUDIODRIVER", "corvane-no-such-driver"}}, 0},
        {"windowed",
         {},
         {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "corvane-no-such-driver"}},
         1},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = c.args;
        for (const char* a : {"--frames", "5", "--data-dir"})
            args.emplace_back(a);
        args.push_back((dir / "data").string());
        ProcessResult r = RunCorvane(args, c.env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(AppTest::LinesWith(r.err, kNoDevice).size(), c.deviceWarnings) << r.err;
        EXPECT_TRUE(AppTest::LinesWith(r.err, "[error]").empty()) << r.err;
    }
}

}  // namespace
