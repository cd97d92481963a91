/*
 * Drives the headless runner over a real engine and checks when a run ends and what a frame sees.
 * A probe component in the active scene writes one journal line per update, and the engine's quit
 * event adds "quit", so a single list shows both the frames that ran and their order against the
 * quit. The tests end runs by frame limit, by script and by the app's own request, then compare
 * the journal with the returned result.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

// Records, per frame, the keys seen held and pressed, and asks to quit on a chosen frame.
class FrameProbe : public Platform::Component {
public:
    // Not owned. It must be set before the first frame, since Update writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    // Frames count from 0, so -1 never matches and the probe does not ask to quit.
    long quitOnFrame = -1;
    long frame = 0;

    void Update() override {
        auto& in = Platform::Engine::Input();
        std::string line = std::to_string(frame);
        for (const char* k : {"LeftShift", "S"}) {
            // Asked before GetKey so that the frame of the press reads "down:" and later ones
            // "held:".
            if (in.GetKeyDown(k))
                line += std::string(" down:") + k;
            else if (in.GetKey(k))
                line += std::string(" held:") + k;
        }
        if (!Platform::Engine::App().HasFocus())
            line += " unfocused";
        journal->push_back(line);
        if (frame == quitOnFrame)
            Platform::Engine::App().RequestQuit();
        ++frame;
    }
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    HeadlessRunnerTest() {
        auto& obj = Platform::Engine::Scenes().ActiveScene().CreateObject("Probe");
        probe = &obj.AddComponent<FrameProbe>();
        probe->journal = &journal;
        Platform::Engine::App().OnQuit.Add([this] { journal.push_back("quit"); });
    }

    // A script that does not parse fails the test with the parser's message, then an empty script
    // stands in, so the empty optional is never dereferenced.
    Platform::InputScript Script(std::string_view text) {
        std::string error;
        auto s = Platform::InputScript::Parse(text, "test", error);
        EXPECT_TRUE(s) << error;
        return s.value_or(Platform::InputScript{});
    }

    // Declared first, so the engine is up before the constructor body reaches it through the
    // static accessors.
    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    FrameProbe* probe = nullptr;
    std::vector<std::string> journal;
};

TEST_F(HeadlessRunnerTest, RunsTheFrameLimitAtTheFixedFrameTimeThenQuitsOnce) {
    Platform::RunSettings settings;
    settings.frames = 3;
    settings.frameTime = 0.25;
    auto result = Platform::HeadlessRunner::Run(engine, settings);
    EXPECT_EQ(result.frames, 3);
    EXPECT_FALSE(result.scriptQuit || result.appQuit);
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "2", "quit"}));
    // Three frames of 0.25 s, both exact in binary.
    EXPECT_DOUBLE_EQ(Platform::Engine::Clock().UnscaledTime(), 0.75);
}

TEST_F(HeadlessRunnerTest, ZeroFramesStillQuitsAsTheAppWould) {
    Platform::RunSettings settings;
    settings.frames = 0;
    auto result = Platform::HeadlessRunner::Run(engine, settings);
    EXPECT_EQ(result.frames, 0);
    EXPECT_EQ(journal, std::vector<std::string>{"quit"});
}

TEST_F(HeadlessRunnerTest, ScriptedEventsArriveBeforeTheirFrameAndQuitEndsTheRunBeforeItsFrame) {
    auto script = Script(
        "1 key-down LeftShift\n"
        "1 key-down S\n"
        "2 key-up S\n"
        "3 focus-lost\n"
        "4 quit\n");
    Platform::RunSettings settings;
    settings.script = &script;
    auto result = Platform::HeadlessRunner::Run(engine, settings);
    EXPECT_TRUE(result.scriptQuit);
    // Frames 0 to 3 ran; the quit on 4 came before its update, so the journal has no "4".
    EXPECT_EQ(result.frames, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1 down:LeftShift down:S", "2 held:LeftShift",
                                                 "3 held:LeftShift unfocused", "quit"}));
}

TEST_F(HeadlessRunnerTest, TheFrameLimitEndsARunBeforeALaterScriptQuit) {
    auto script = Script("10 quit\n");
    Platform::RunSettings settings;
    settings.frames = 2;
    settings.script = &script;
    auto result = Platform::HeadlessRunner::Run(engine, settings);
    EXPECT_EQ(result.frames, 2);
    EXPECT_FALSE(result.scriptQuit);
}

TEST_F(HeadlessRunnerTest, AQuitRequestEndsTheRunAfterTheFrameThatMadeIt) {
    probe->quitOnFrame = 1;
    Platform::RunSettings settings;
    settings.frames = 100;
    auto result = Platform::HeadlessRunner::Run(engine, settings);
    EXPECT_TRUE(result.appQuit);
    // The request comes during frame 1, which still completes and counts, making two frames: 0 and
    // 1.
    EXPECT_EQ(result.frames, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "quit"}));
}

}  // namespace
