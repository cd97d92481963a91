/*
 * Checks when coroutine routines start, resume and are freed, first through a whole Engine and
 * then on a bare RoutineScheduler. The engine cases let a component own the routines and advance
 * time in 0.1 s frames; the scheduler cases use plain owners and make each pass by hand. Routines
 * append to a string log as they go, so its contents show which steps ran and in which order. The
 * scheduler cases also count freed coroutine frames, which shows when a stopped routine's locals
 * die.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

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
    // Both wait 0.25 s, which is more than two 0.1 s frames and less than three, so each should
    // end on the third frame that its own kind of time counts.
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
    // A single frame resumes both waits: NextFrame first, then EndOfFrame before Frame returns.
    Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"f0", "f1", "eof"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd) {
    runner.StartRoutine(runner.Outer());
    // Starting Outer has already run Inner up to its wait, so one frame finishes Inner and then
    // carries on with Outer.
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
    // SetActive(false) stops the routine but does not cut off the step in progress: it runs on to
    // its next wait and is not resumed from there.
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
    // Frames logs "f0" before its first wait, so an empty log shows that the body never began.
    EXPECT_TRUE(runner.log.empty());
}

// The scheduler alone, with owners that are plain engine objects.
class Owner : public EngineObject {};

// Counts its routine's frame going: a stopped routine's locals are destroyed when it
// is stopped, not at some later pass.
struct FrameGuard {
    int* freed;
    std::function<void()> onFree;
    ~FrameGuard() {
        ++*freed;
        if (onFree)
            onFree();
    }
};

// Logs its name once a pass and never returns, so it ends only when its frame is destroyed. The
// name and onFree are taken by value because the coroutine outlives the call that made it; log and
// freed are references and must stay alive as long as it does.
Routine Ticking(std::vector<std::string>& log, std::string name, int& freed,
                std::function<void()> onFree = {}) {
    FrameGuard guard{&freed, std::move(onFree)};
    for (;;) {
        co_await NextFrame();
        log.push_back(name);
    }
}

class RoutineSchedulerTest : public ::testing::Test {
protected:
    void Pass() {
        ++frame;
        scheduler.ResumeFrameWaits(frame, 0.0, 0.0);
    }
    Clock clock;
    RoutineScheduler scheduler{clock};
    long frame = 0;
    std::vector<std::string> log;
    int freed = 0;
};

TEST_F(RoutineSchedulerTest, StopAllStopsOnlyThatOwnersRoutinesAndFreesThemAtOnce) {
    Owner a, b, c;
    std::vector<RoutineHandle> ofA;
    for (int i = 0; i < 3; ++i)
        ofA.push_back(scheduler.Start(a, Ticking(log, "a", freed)));
    RoutineHandle ofB = scheduler.Start(b, Ticking(log, "b", freed));
    scheduler.Start(c, Ticking(log, "c", freed));
    // A routine whose going stops another owner's: the scheduler is entered again while
    // it frees the first.
    scheduler.Start(a, Ticking(log, "a", freed, [&] { scheduler.StopAll(c); }));

    // Six routines are waiting: four of a's, one of b's and one of c's. No pass has run yet, so
    // the count below also relies on Start having run each body far enough to build its guard.
    scheduler.StopAll(a);
    EXPECT_EQ(freed, 5) << "a's four and, from inside the last one's going, c's";
    for (const RoutineHandle& h : ofA)
        EXPECT_TRUE(h.expired());
    EXPECT_EQ(scheduler.Count(), 1u);

    scheduler.StopAll(a);  // twice, and an owner that has none
    scheduler.StopAll(c);
    EXPECT_EQ(freed, 5);
    Pass();
    EXPECT_EQ(log, std::vector<std::string>{"b"});

    RoutineScheduler::Stop(ofB);
    RoutineScheduler::Stop(ofB);
    EXPECT_EQ(freed, 6);
    EXPECT_EQ(scheduler.Count(), 0u);
    scheduler.Start(a, Ticking(log, "a again", freed));
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a again"})) << "a may start anew";
}

Routine StopsOthersAndItsOwner(RoutineScheduler& scheduler, const EngineObject& self,
                               const EngineObject& other, std::vector<std::string>& log,
                               int& freed) {
    FrameGuard guard{&freed, {}};
    co_await NextFrame();
    scheduler.StopAll(other);
    // This routine's own guard has not gone yet, so a count of 1 can only come from the other
    // routine's frame.
    log.push_back(freed == 1 ? "other freed at once" : "other still there");
    // Stopping its own owner cannot free the frame that is executing; that happens once the next
    // co_await has suspended it, and the second call must not free it twice.
    scheduler.StopAll(self);
    scheduler.StopAll(self);
    log.push_back("rest of the step runs");
    co_await NextFrame();
    log.push_back("never");
}

TEST_F(RoutineSchedulerTest, ARoutineStoppingOthersAndItsOwnOwnerDuringItsStep) {
    Owner self, other;
    // Started first so that it runs ahead of the other routine in the pass; that is why "other"
    // never reaches the log.
    scheduler.Start(self, StopsOthersAndItsOwner(scheduler, self, other, log, freed));
    scheduler.Start(other, Ticking(log, "other", freed));  // later in the same pass
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"other freed at once", "rest of the step runs"}));
    EXPECT_EQ(freed, 2) << "the stopped routine goes once it has suspended";
    EXPECT_EQ(scheduler.Count(), 0u);
    Pass();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineSchedulerTest, RoutinesKeepTheirOrderWhileManyAreStopped) {
    std::vector<std::unique_ptr<Owner>> owners;
    for (int i = 0; i < 300; ++i) {
        owners.push_back(std::make_unique<Owner>());
        scheduler.Start(*owners.back(), Ticking(log, std::to_string(i), freed));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        // Keeps 0, 25 and so on up to 275, which is 12 of 300, so 288 frames are freed.
        if (i % 25 == 0)
            expected.push_back(std::to_string(i));
        else
            scheduler.StopAll(*owners[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(freed, 300 - 12);
    Pass();
    EXPECT_EQ(log, expected);
}

// Takes owners by reference because the test starts this routine while the vector is still empty
// and fills it afterwards; the body reads it only after its wait.
Routine StopsMost(RoutineScheduler& scheduler, std::vector<std::unique_ptr<Owner>>& owners,
                  std::vector<std::string>& log) {
    co_await NextFrame();
    for (std::size_t i = 0; i < owners.size(); ++i) {
        // Of 200 owners, 0, 50, 100 and 150 keep their routines; the other 196 lose theirs while
        // still due in this pass.
        if (i % 50 != 0)
            scheduler.StopAll(*owners[i]);
    }
    log.push_back("stopper");
}

TEST_F(RoutineSchedulerTest, StoppingMostRoutinesWhileAPassWalksThem) {
    std::vector<std::unique_ptr<Owner>> owners;
    Owner stopper;
    scheduler.Start(stopper, StopsMost(scheduler, owners, log));
    for (int i = 0; i < 200; ++i) {
        owners.push_back(std::make_unique<Owner>());
        scheduler.Start(*owners.back(), Ticking(log, std::to_string(i), freed));
    }
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"stopper", "0", "50", "100", "150"}))
        << "every routine still due in the pass runs once, in order";
    log.clear();
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"0", "50", "100", "150"}));
    EXPECT_EQ(freed, 196);
}

}  // namespace
