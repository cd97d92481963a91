#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    Routine Seconds(double s) {
        log.push_back("begin");
        co_await WaitSeconds(s);
        log.push_back("game");
    }
    Routine RealSeconds(double s) {
        co_await WaitRealSeconds(s);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await EndOfFrame();
        log.push_back("eof");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame();
        log.push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer done");
    }
    Routine DeactivateSelf() {
        co_await NextFrame();
        GetGameObject().SetActive(false);
        log.push_back("after deactivate");
        co_await NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(0.1f);
    }
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    Runner& runner = scene.CreateObject("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    runner.StartRoutine(runner.Seconds(0.25));
    runner.StartRoutine(runner.RealSeconds(0.25));
    Engine::Clock().SetTimeScale(0.0f);
    Step(5);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "real"}));
    Engine::Clock().SetTimeScale(1.0f);
    Step(2);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "real"}));
    Step(1);  // 0.3 s of game time now
    EXPECT_EQ(runner.log.back(), "game");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    runner.StartRoutine(runner.Frames());
    EXPECT_EQ(runner.log, std::vector<std::string>{"f0"}) << "runs at once to its first wait";
    Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"f0", "f1", "eof"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd) {
    runner.StartRoutine(runner.Outer());
    Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
    EXPECT_EQ(Engine::Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppedByOwnerByDeactivationAndByDestruction) {
    auto stopped = runner.StartRoutine(runner.Seconds(0.05));
    runner.StopRoutine(stopped);
    Step(2);
    EXPECT_EQ(runner.log, std::vector<std::string>{"begin"});

    runner.log.clear();
    runner.StartRoutine(runner.DeactivateSelf());
    Step(3);
    EXPECT_EQ(runner.log, std::vector<std::string>{"after deactivate"});
    EXPECT_EQ(Engine::Routines().Count(), 0u);

    runner.GetGameObject().SetActive(true);
    runner.log.clear();
    runner.StartRoutine(runner.Seconds(0.05));
    Destroy(&runner.GetGameObject());
    Step(3);
    EXPECT_EQ(Engine::Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
    runner.GetGameObject().SetActive(false);
    auto h = runner.StartRoutine(runner.Frames());
    EXPECT_TRUE(h.expired());
    EXPECT_TRUE(runner.log.empty());
}

}  // namespace
