/*
 * Tests the tween library from outside, by running whole engine frames and looking at the values
 * that tweens write. The fixture builds an engine with a fixed seed and no audio device, plus one
 * object to animate; Step then advances time, so durations turn into frame counts: 0.5 s is 30
 * frames. Mid-flight values are compared with a tolerance, but end values mostly exactly, because
 * a finished tween has to land on its target. Callback counters, handle states and the manager's
 * Count and Kill results show how each tween ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    // The default dt makes 60 steps one second of unscaled time. Tweens move only inside Frame, so
    // nothing changes between two calls.
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }

    // Declaration order matters: the scene, object and transform below are each obtained from the
    // one before, so the engine has to be built first, and it is destroyed last.
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    GameObject& object = scene.CreateObject("object");
    Transform& transform = object.GetTransform();
    float value = 0.0f;

    // Animates the fixture's value through a getter and a setter, with no object as target. Unless
    // a test sets an ease, the curve is OutQuad, which the looping sequence test relies on.
    TweenHandle FloatTween(float end, float duration) {
        return Tweens::To<float>(
            Engine::Tweens(), [this] { return value; }, [this](const float& v) { value = v; }, end,
            duration);
    }
};

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, CurvesPassThroughTheirEndpointsAndKnownPoints) {
    // Walks the enum by number from 0 to OutElastic, so a curve added after OutElastic is not
    // covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EnumName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EnumName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EnumName(ease) << " clamps past the end";
    }
    // Points that tell the curves apart. InOutQuad at 0.25 is 2 * 0.25² = 0.125, and at 0.75 it
    // mirrors to 0.875. The Back and Elastic rows leave the range 0 to 1 on purpose: those curves
    // overshoot, so values must not be clamped, only time.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EnumName(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, ReachesTheEndExactlyOnTheLastFrameAndCallsBackOnce) {
    int completed = 0;
    auto t = FloatTween(10.0f, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    Step(15);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_NEAR(t->Elapsed(), 0.25f, 1e-5f);
    // 29 frames are about 0.483 s, so the tween must still be running, just short of its end.
    Step(14);
    EXPECT_TRUE(t->IsActive());
    EXPECT_LT(value, 10.0f);
    Step(1);  // 30 frames of 1/60 s: 0.5 s despite float rounding
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
    // Extra frames after the end show that the callback does not fire again and that the manager
    // has let go of the tween.
    Step(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Engine::Tweens().Count(), 0u);
}

// Each run builds its own engine with the same seed, which is gone before the next run starts, so
// no state carries over. The 50 frames, about 0.83 s, cover both the 0.7 s jump and the punch,
// which ends at 0.1 + 0.5 = 0.6 s. The samples are compared bit for bit, without a tolerance.
TEST(TweenDeterminismTest, SameInputsGiveTheSameValues) {
    auto run = [] {
        Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
        auto& o = Engine::Scenes().CreateScene("Run").CreateObject("o");
        Tweens::Jump(o.GetTransform(), glm::vec3(4, 0, 2), 1.5f, 2, 0.7f);
        Tweens::PunchScale(o.GetTransform(), glm::vec3(0.3f), 0.5f)->SetDelay(0.1f);
        std::vector<float> samples;
        for (int i = 0; i < 50; ++i) {
            engine.Frame(kFrame);
            const glm::vec3 p = o.GetTransform().Position();
            samples.insert(samples.end(), {p.x, p.y, p.z, o.GetTransform().LocalScale().x});
        }
        return samples;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensButNotIndependentOnes) {
    float independent = 0.0f;
    auto game = FloatTween(1.0f, 0.5f);
    auto real = Tweens::To<float>(
                    Engine::Tweens(), [&] { return independent; },
                    [&](const float& v) { independent = v; }, 1.0f, 0.5f)
                    ->SetUpdate(true);
    Engine::Clock().SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(independent, 1.0f);
    EXPECT_TRUE(real->IsComplete());
    Engine::Clock().SetTimeScale(1.0f);
    // The held tween needs its full 0.5 s from here, since no time was stored up while the scale
    // was 0.
    Step(30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    auto t = FloatTween(10.0f, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.25f);
    Step(6);
    EXPECT_FALSE(t->IsStarted());
    value = 6.0f;  // changed during the delay: the tween starts from here
    Step(9);       // 0.25 s: starts
    EXPECT_TRUE(t->IsStarted());
    // A quarter second into the half-second tween: 6 + 0.5 * (10 - 6) = 8. Had the start been read
    // at creation, when value was 0, this would be 5.
    Step(15);  // halfway
    EXPECT_NEAR(value, 8.0f, 1e-3f);
    Step(15);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, FromIsWrittenAtOnceAndHeldThroughTheDelay) {
    transform.SetLocalScale(glm::vec3(1.0f));
    auto t = Tweens::Scale(transform, glm::vec3(50.0f), 0.5f)
                 ->From(glm::vec3(0.0f))
                 ->SetDelay(1.0f)
                 ->SetEase(Ease::Linear);
    // Checked before any frame has run: From writes through the setter at the call itself, so an
    // object with a delayed tween does not show its old scale first.
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
    Step(60);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
    // The 60 frames before this used up the 1 s delay; 15 more are half of the 0.5 s duration,
    // hence 25 of 50.
    Step(15);
    EXPECT_NEAR(transform.LocalScale().x, 25.0f, 1e-3f);
    Step(15);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(50.0f));
}

// The tween animates a float but is given a vec2 start. The value must be left alone and one
// warning logged, rather than the start being converted.
TEST_F(TweenTest, FromOfTheWrongKindIsRefusedWithAWarning) {
    LogCapture log;
    value = 3.0f;
    FloatTween(1.0f, 0.5f)->From(glm::vec2(7.0f));
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

// Changing the set of tweens from inside a callback, while the manager is updating it, must be
// possible. The new tween heads from 1 to 0 but is not touched until the following frame, where
// one step of 1/60 s in 0.5 s brings it to about 0.967.
TEST_F(TweenTest, CallbacksMayCreateAndKillTweensWhichMoveFromTheNextUpdate) {
    float other = 0.0f;
    auto victim = Tweens::To<float>(
        Engine::Tweens(), [&] { return other; }, [&](const float& v) { other = v; }, 1.0f, 1.0f);
    TweenHandle spawned;
    FloatTween(1.0f, 0.1f)->OnComplete([&] {
        victim->Kill();
        spawned = FloatTween(0.0f, 0.5f)->SetEase(Ease::Linear);
    });
    Step(6);  // the first tween ends in this update
    ASSERT_TRUE(spawned);
    EXPECT_EQ(value, 1.0f) << "a tween made during the update waits for the next";
    EXPECT_FALSE(spawned->IsStarted());
    EXPECT_TRUE(victim->IsKilled());
    // Read after the frame, so the test does not depend on whether the victim still moved in the
    // update that killed it.
    const float frozen = other;
    Step(1);
    EXPECT_EQ(other, frozen);
    EXPECT_NEAR(value, 1.0f - kFrame / 0.5f, 1e-5f);
}

// Kill returns how many tweens it ended. A target may be the component or its game object: tweens
// made on the transform are found through the object too. Without the flag, values stay where they
// are and OnComplete is silent; with it, the value jumps to the end and the callback runs.
TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    auto& other = scene.CreateObject("other");
    int completed = 0;
    Tweens::Move(transform, glm::vec3(10, 0, 0), 1.0f)->OnComplete([&] { ++completed; });
    Tweens::Scale(transform, glm::vec3(2.0f), 1.0f)->OnComplete([&] { ++completed; });
    auto untouched = Tweens::Move(other.GetTransform(), glm::vec3(5, 0, 0), 1.0f);
    Step(10);
    const glm::vec3 where = transform.Position();

    EXPECT_EQ(Engine::Tweens().Kill(transform), 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Engine::Tweens().IsTweening(&object));
    Step(10);
    EXPECT_EQ(transform.Position(), where) << "killed where it was";
    EXPECT_TRUE(untouched->IsActive());

    Tweens::Scale(transform, glm::vec3(3.0f), 1.0f)->OnComplete([&] { ++completed; });
    EXPECT_EQ(Engine::Tweens().Kill(&object, true), 1);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(completed, 1);
    // The completed tween no longer counts as one to kill.
    EXPECT_EQ(Engine::Tweens().Kill(&object), 0);
}

TEST_F(TweenTest, ATweenWhoseTargetDiedStopsSilently) {
    auto& image = scene.CreateObject("image").AddComponent<Image>();
    bool completed = false;
    auto t = Tweens::Fade(image, 0.0f, 0.5f)->OnComplete([&] { completed = true; });
    Step(5);
    // Destroys the object that owns the image, so the reference must not be used after the next
    // frame. The 60 frames are well past the fade's 0.5 s: a tween that ignored the loss would
    // have completed by then.
    Destroy(&image.GetGameObject());
    Step(60);
    EXPECT_TRUE(t->IsKilled());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Engine::Tweens().Count(), 0u);
}

// Complete skips the remaining delay as well as the motion. Elapsed then reads 1, the duration
// alone, without the 5 s of delay.
TEST_F(TweenTest, CompleteBeforeTheStartJumpsToTheEnd) {
    value = 2.0f;
    int completed = 0;
    auto t = FloatTween(9.0f, 1.0f)->SetDelay(5.0f)->OnComplete([&] { ++completed; });
    t->Complete();
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t->Elapsed(), 1.0f);
    t->Kill(true);  // already over: nothing more
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsRestartFromTheStartValue) {
    auto t = FloatTween(1.0f, 0.25f)->SetEase(Ease::Linear)->SetLoops(3);
    std::vector<float> samples;
    // Each round is 9 + 6 = 15 frames, exactly one loop, so each sample is taken at the same point
    // of its loop. The fourth is taken at 0.9 s, after the last loop has ended.
    for (int i = 0; i < 4; ++i) {
        Step(9);  // 0.15 s
        samples.push_back(value);
        Step(6);
    }
    // 0.15 s, 0.40 s and 0.65 s all lie 0.15 s into a loop of 0.25 s.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(samples[i], 0.6f, 1e-3f) << "sample " << i;
    EXPECT_EQ(samples[3], 1.0f) << "three loops of 0.25 s end at 0.75 s";
    EXPECT_TRUE(t->IsComplete());
}

// Append places an item at the current end of the timeline, and Join starts one together with the
// item before it. So a runs from 0 to 0.5 s, b from 0 to 0.25 s, the callback fires at 0.5 s and c
// runs from 0.5 to 1 s. The order list checks that callbacks follow time and not the order of
// adding: b finishes before a.
TEST_F(TweenTest, SequenceAppendsAfterAndJoinsAlongside) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<std::string> order;
    auto mk = [&](float& v, float dur, const char* name) {
        return Tweens::To<float>(
                   Engine::Tweens(), [&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, dur)
            ->SetEase(Ease::Linear)
            ->OnComplete([&order, name] { order.push_back(name); });
    };
    auto seq = Tweens::Sequence(Engine::Tweens());
    seq->Append(mk(a, 0.5f, "a"))
        ->Join(mk(b, 0.25f, "b"))
        ->AppendCallback([&] { order.push_back("callback"); })
        ->Append(mk(c, 0.5f, "c"))
        ->OnComplete([&] { order.push_back("sequence"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    EXPECT_EQ(Engine::Tweens().Count(), 1u) << "nested tweens belong to the sequence";

    Step(15);  // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    // 0.75 s is halfway through c, which began at 0.5 s.
    Step(30);  // 0.75 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    Step(15);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "callback", "c", "sequence"}));
    EXPECT_TRUE(seq->IsComplete());
}

// The inserted tween starts at 0.25 s, inside the interval, and ends at 0.75 s. That stretches the
// sequence past the interval's 0.5 s, so the appended callback lands at 0.75 s. After 30 frames
// the tween has run 0.25 s of its 0.5 s, which gives 0.5.
TEST_F(TweenTest, InsertPlacesATweenAnywhereAndIntervalsAddEmptyTime) {
    bool called = false;
    auto seq = Tweens::Sequence(Engine::Tweens())
                   ->AppendInterval(0.5f)
                   ->Insert(0.25f, FloatTween(1.0f, 0.5f)->SetEase(Ease::Linear))
                   ->AppendCallback([&] { called = true; });
    EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
    Step(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FALSE(called);
    Step(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(called);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(TweenTest, JoinedItemsKeepTheirDelaysAndFollowTheSequenceClock) {
    auto& g1 = scene.CreateObject("g1").AddComponent<CanvasGroup>();
    auto& g2 = scene.CreateObject("g2").AddComponent<CanvasGroup>();
    // Set on the sequence alone. The joined fades do not ask for unscaled time themselves, yet
    // they run while the clock's scale is 0, because the sequence drives them.
    auto seq = Tweens::Sequence(Engine::Tweens())->SetUpdate(true);
    seq->Join(Tweens::Fade(g1, 1.0f, 0.5f)->From(0.0f))
        ->Join(Tweens::Fade(g2, 1.0f, 0.5f)->From(0.0f)->SetDelay(0.5f));
    // An item's delay counts towards the length: 0.5 s of waiting plus 0.5 s of fading.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    Engine::Clock().SetTimeScale(0.0f);  // a paused game: the independent sequence plays on
    Step(30);
    EXPECT_EQ(g1.alpha, 1.0f);
    EXPECT_EQ(g2.alpha, 0.0f) << "the delayed item shows its start value meanwhile";
    Step(30);
    EXPECT_EQ(g2.alpha, 1.0f);
    EXPECT_TRUE(seq->IsComplete());
}

// One flag serves both callbacks, so it stays false only if neither the nested tween nor the
// sequence reports completion. The nested handle must read as killed too, as it has no life of its
// own once appended.
TEST_F(TweenTest, KillingASequenceStopsItsItemsWithoutCallbacks) {
    bool called = false;
    auto nested = FloatTween(1.0f, 1.0f)->OnComplete([&] { called = true; });
    auto seq =
        Tweens::Sequence(Engine::Tweens())->Append(nested)->OnComplete([&] { called = true; });
    Step(10);
    const float where = value;
    seq->Kill();
    Step(60);
    EXPECT_EQ(value, where);
    EXPECT_TRUE(nested->IsKilled());
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, KillByTargetReachesIntoSequences) {
    auto& group = object.AddComponent<CanvasGroup>();
    float other = 0.0f;
    auto fade = Tweens::Fade(group, 0.0f, 0.5f);
    auto rest = Tweens::To<float>(
        Engine::Tweens(), [&] { return other; }, [&](const float& v) { other = v; }, 1.0f, 0.5f);
    auto seq = Tweens::Sequence(Engine::Tweens())->Join(fade)->Join(rest);
    Step(5);
    // Only the fade is on this target, so the result is 1 even though it sits inside a sequence.
    // Completing it sets alpha to 0 at once, while the other item keeps its place on the timeline.
    EXPECT_EQ(Engine::Tweens().Kill(&group, true), 1);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(seq->IsActive()) << "the rest of the timeline plays on";
    Step(30);
    EXPECT_EQ(other, 1.0f);
    EXPECT_TRUE(seq->IsComplete());
}

// A tween may belong to one timeline at most and must not have begun. Here running has already
// been updated by a frame and fresh is already in the first sequence, so the second takes neither
// and logs one line for each. A refused tween carries on as before.
TEST_F(TweenTest, SequencesRefuseTweensAlreadyRunningOrNested) {
    LogCapture log;
    auto running = FloatTween(1.0f, 1.0f);
    Step(1);
    auto fresh = FloatTween(1.0f, 1.0f);
    auto first = Tweens::Sequence(Engine::Tweens())->Append(fresh);
    auto second = Tweens::Sequence(Engine::Tweens())->Append(running)->Append(fresh);
    EXPECT_EQ(second->ItemCount(), 0u);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(running->IsActive());
}

struct PunchCase {
    int vibrato;
    float elasticity;
    float duration;
};

// The punch pushes each axis by 0.1, so the peak should be near 1.1. The peak is read from x and
// the lowest point from y, which move alike here.
TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsToItExactly) {
    const PunchCase cases[] = {
        {10, 1.0f, 0.2f}, {10, 1.0f, 1.0f}, {10, 0.0f, 1.0f}, {3, 0.5f, 1.0f}};
    for (const auto& c : cases) {
        transform.SetLocalScale(glm::vec3(1.0f));
        auto t =
            Tweens::PunchScale(transform, glm::vec3(0.1f), c.duration, c.vibrato, c.elasticity);
        float high = 1.0f, low = 1.0f;
        // Runs until the tween itself says it is over, so the cases need no frame counts of their
        // own.
        while (t->IsActive()) {
            Step();
            high = std::max(high, transform.LocalScale().x);
            low = std::min(low, transform.LocalScale().y);
        }
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity
                                        << " duration " << c.duration);
        EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
        EXPECT_NEAR(high, 1.1f, 0.01f);
        // The number of swings is vibrato times duration, at least 2. With 10 and 0.2 s that is 2,
        // and the scale never drops below the start; with 10 and 1 s it is 10, and it does. Zero
        // elasticity also keeps it from going below. The lower bound scales with elasticity: at
        // 0.5, low must be under 0.995.
        const int swings = std::max(2, static_cast<int>(c.vibrato * c.duration));
        if (c.elasticity == 0.0f || swings <= 2)
            EXPECT_GE(low, 1.0f - 1e-5f) << "never back past the start";
        else
            EXPECT_LT(low, 1.0f - 0.01f * c.elasticity) << "swings back past the start";
    }
}

// Two hops of height 2 on the way to a raised end point. Subtracting the straight line from start
// to end leaves just the hop, so peaks can be counted and compared with 2 although the ground
// rises by 1.
TEST_F(TweenTest, JumpHopsAndEndsOnTheEndPosition) {
    transform.SetPosition(glm::vec3(0.0f));
    const glm::vec3 end(6.0f, 1.0f, 0.0f);
    auto t = Tweens::Jump(transform, end, 2.0f, 2, 1.0f)->SetEase(Ease::Linear);
    std::vector<float> heightAboveLine;
    while (t->IsActive()) {
        Step();
        const glm::vec3 p = transform.Position();
        heightAboveLine.push_back(p.y - p.x / 6.0f);  // the straight line rises 1 in 6
    }
    EXPECT_EQ(transform.Position(), end);
    int peaks = 0;
    float highest = 0.0f;
    for (std::size_t i = 1; i + 1 < heightAboveLine.size(); ++i) {
        highest = std::max(highest, heightAboveLine[i]);
        // Strictly above the sample before but at least equal to the one after, so a flat top of
        // two equal samples counts as one peak. The first and last samples have no neighbour on
        // one side and are left out.
        if (heightAboveLine[i] > heightAboveLine[i - 1] &&
            heightAboveLine[i] >= heightAboveLine[i + 1])
            ++peaks;
    }
    EXPECT_EQ(peaks, 2);
    EXPECT_NEAR(highest, 2.0f, 0.01f);
}

// From 350 to 10 degrees is 20 degrees through 0, or 340 the other way. Halfway along the short
// way the rotation is none at all.
TEST_F(TweenTest, EulerRotationTakesTheShortWayRound) {
    transform.SetLocalEulerAngles(glm::vec3(0, 350, 0));
    auto t = Tweens::LocalRotate(transform, glm::vec3(0, 10, 0), 1.0f)->SetEase(Ease::Linear);
    Step(30);
    const float angle = glm::degrees(glm::angle(transform.LocalRotation()));
    // A quaternion and its negative are the same rotation, so almost no rotation may read as
    // nearly 0 or nearly 360 degrees; the smaller of the two is compared.
    EXPECT_NEAR(std::min(angle, 360.0f - angle), 0.0f, 0.1f) << "through 0, not through 180";
    Step(30);
    // The inverse of the expected rotation times the actual one is the rotation still missing,
    // whose angle should be 0. This avoids comparing Euler angles, which can name one rotation in
    // several ways.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(QuatFromEulerDegrees(glm::vec3(0, 10, 0))) *
                                        transform.LocalRotation())),
                0.0f, 0.01f);
}

TEST_F(TweenTest, InterfaceHelpersAnimateTheirFields) {
    auto& image = scene.CreateObject("img").AddComponent<Image>();
    auto& rect = image.GetGameObject().AddComponent<RectTransform>();
    Tweens::Color(image, glm::vec4(0, 0, 1, 1), 0.5f);
    Tweens::AnchorPosX(rect, 40.0f, 0.5f);
    Step(30);
    EXPECT_EQ(image.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(40.0f, 0.0f));

    Tweens::AnchorPos(rect, glm::vec2(0.0f), 0.5f);
    Tweens::Fade(image, 0.0f, 0.5f);
    // Both components sit on the same game object. Naming a component as the target picks out its
    // own tweens, whereas naming the object would reach further.
    EXPECT_EQ(Engine::Tweens().Kill(&rect), 1) << "the rectangle's tweens, not the image's";
    EXPECT_TRUE(Engine::Tweens().IsTweening(&image));
}

TEST_F(TweenTest, ALoopingSequenceReplaysItsItemsAndCallbacks) {
    int callbacks = 0, nestedDone = 0, done = 0;
    auto seq = Tweens::Sequence(Engine::Tweens())
                   ->Append(FloatTween(1.0f, 0.25f)->From(0.0f)->OnComplete([&] { ++nestedDone; }))
                   ->AppendCallback([&] { ++callbacks; })
                   ->SetLoops(2)
                   ->OnComplete([&] { ++done; });
    Step(21);  // 0.35 s: 0.1 s into the second loop, which started again from 0
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(nestedDone, 1);
    // 0.1 s of 0.25 s is 0.4 of the way, and OutQuad gives 1 - 0.6² = 0.64. It matches only if the
    // second loop began again from 0.
    EXPECT_NEAR(value, EaseValue(Ease::OutQuad, 0.4f), 1e-4f);
    Step(9);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(nestedDone, 2);
    // The nested callback and the inserted one ran once per loop, but the sequence's own
    // OnComplete runs once, after the last loop.
    EXPECT_EQ(done, 1);
}

// A component whose routine logs one entry when its wait is over, so the log's size tells how many
// waits have ended.
class Waiter : public Component {
public:
    std::vector<std::string> log;
    Routine Await(TweenHandle t) {
        co_await WaitFor(std::move(t));
        log.push_back("resumed");
    }
};

// Three waits with three outcomes: a tween that completes, one that is killed and an empty handle.
// The last does not suspend, so its entry is there before any frame has run.
TEST_F(TweenTest, WaitForResumesAfterCompletionOrKill) {
    auto& waiter = object.AddComponent<Waiter>();
    auto done = FloatTween(1.0f, 0.5f);
    auto killed = FloatTween(1.0f, 5.0f);
    waiter.StartRoutine(waiter.Await(done));
    waiter.StartRoutine(waiter.Await(killed));
    waiter.StartRoutine(waiter.Await(nullptr));
    EXPECT_EQ(waiter.log.size(), 1u) << "nothing to wait for: no suspension";
    Step(30);  // completes in the tween step of this frame
    EXPECT_EQ(waiter.log.size(), 1u);
    // The tween ended during the previous frame, but its waiting routine is resumed one frame
    // later.
    Step(1);
    EXPECT_EQ(waiter.log.size(), 2u);
    // A kill ends the wait as well; otherwise a routine waiting on a cancelled tween would hang
    // forever.
    killed->Kill();
    Step(1);
    EXPECT_EQ(waiter.log.size(), 3u);
}

}  // namespace
