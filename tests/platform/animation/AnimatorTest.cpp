// The animator in small headless scenes: the example model walking and idling, clip
// events at several frame times, the damped float, cross-fades, triggers, exit times,
// state behaviours, switching off, field and blend-shape tracks, and the refusals of
// run-time misuse.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/animation/AnimationTestTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/log/Log.h"
#include "platform/math/Smoothing.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"

using namespace Platform;
using AnimationTest::Calls;

namespace {

// Clips and graphs of the lab scenes. "Arm" moves from x 0 (Left) to x 1 (Right) and
// turns from 0 to 90 degrees about y; only Right moves "Hand", the glow and the smile.
constexpr const char* kLab = R"({"assets": [
  {"type": "AnimationClip", "name": "Left", "duration": 1, "loop": true, "tracks": [
     {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]]]},
     {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]},
  {"type": "AnimationClip", "name": "Right", "duration": 1, "loop": true, "tracks": [
     {"path": "Arm", "property": "position", "keys": [[0, [1, 0, 0]]]},
     {"path": "Arm", "property": "rotation", "keys": [[0, [0, 90, 0]]]},
     {"path": "Arm/Hand", "property": "position", "keys": [[0, [0, 2, 0]]]},
     {"path": "Arm", "property": "field", "component": "TestGlow", "name": "intensity",
      "keys": [[0, 0], [1, 1]], "interpolation": "linear"},
     {"path": "Arm", "property": "blendShape", "name": "Smile", "keys": [[0, 100]]}]},
  {"type": "AnimationClip", "name": "Hop", "duration": 0.5, "tracks": [
     {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 5]]],
      "interpolation": "linear"}]},
  {"type": "AnimatorController", "name": "Lab", "defaultState": "Left",
   "parameters": [{"name": "GoRight", "type": "bool"}, {"name": "Back", "type": "bool"},
                  {"name": "Jump", "type": "trigger"}, {"name": "Speed", "type": "float"},
                  {"name": "Level", "type": "int", "default": 2}],
   "states": [
     {"name": "Left", "clip": "Left", "transitions": [
        {"to": "Right", "duration": 0.2, "conditions": [{"parameter": "GoRight", "mode": "true"}]},
        {"to": "Right", "duration": 0, "conditions": [{"parameter": "Speed", "mode": "greater",
                                                       "value": 0.5}]}]},
     {"name": "Right", "clip": "Right", "behaviours": [{"type": "TestStateRecorder", "label": "R"}],
      "transitions": [
        {"to": "Left", "duration": 0.2, "conditions": [{"parameter": "GoRight", "mode": "false"},
                                                      {"parameter": "Speed", "mode": "less",
                                                       "value": 0.5}]}]},
     {"name": "Jump", "clip": "Hop", "transitions": [{"to": "Left", "duration": 0,
                                                       "exitTime": 1}]}],
   "anyState": [
     {"to": "Jump", "duration": 0, "conditions": [{"parameter": "Jump"}]},
     {"to": "Left", "duration": 0.2, "conditions": [{"parameter": "Back", "mode": "true"}]}]},

  {"type": "AnimationClip", "name": "Beat", "duration": 0.25, "loop": true,
   "events": [{"time": 0, "operation": "Tick"}, {"time": 0.1, "operation": "Tock"},
              {"time": 0.25, "operation": "Last"}]},
  {"type": "AnimatorController", "name": "Beats", "states": [{"name": "Beat", "clip": "Beat"}]},
  {"type": "AnimationClip", "name": "Shot", "duration": 0.25,
   "events": [{"time": 0, "operation": "Tick"}, {"time": 0.25, "operation": "Last"}]},
  {"type": "AnimatorController", "name": "Shots", "states": [{"name": "Shot", "clip": "Shot"}]},
  {"type": "AnimationClip", "name": "Halt", "duration": 1, "loop": true,
   "events": [{"time": 0.1, "operation": "Tick"}, {"time": 0.1, "operation": "SwitchOff"},
              {"time": 0.1, "operation": "Tock"}]},
  {"type": "AnimatorController", "name": "Halts", "states": [{"name": "Halt", "clip": "Halt"}]},
  {"type": "AnimationClip", "name": "Lost", "duration": 1, "loop": true, "tracks": [
     {"path": "Ghost", "property": "position", "keys": [[0, [1, 1, 1]]]},
     {"path": "Arm", "property": "scale", "keys": [[0, [2, 2, 2]]]}],
   "events": [{"time": 0, "operation": "Tick"}]},
  {"type": "AnimatorController", "name": "Losts", "states": [{"name": "Lost", "clip": "Lost"}]},
  {"type": "AnimatorController", "name": "Chain",
   "parameters": [{"name": "Step", "type": "int"}],
   "states": [{"name": "S0", "clip": "Left"}, {"name": "S1", "clip": "Right"},
              {"name": "S2", "clip": "Left"}, {"name": "S3", "clip": "Right"},
              {"name": "S4", "clip": "Left"}],
   "anyState": [
     {"to": "S1", "duration": 1, "conditions": [{"parameter": "Step", "mode": "equals", "value": 1}]},
     {"to": "S2", "duration": 1, "conditions": [{"parameter": "Step", "mode": "equals", "value": 2}]},
     {"to": "S3", "duration": 1, "conditions": [{"parameter": "Step", "mode": "equals", "value": 3}]},
     {"to": "S4", "duration": 1, "conditions": [{"parameter": "Step", "mode": "equals", "value": 4}]}]}
]})";

// The tolerance is absolute and applies to each component, so one component off by eps or more
// fails the whole comparison.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Angles in (-180, 180], as content writes them.
float Signed(float degrees) {
    // fmod keeps the sign of its input, so the remainder lies between -360 and 360 and one turn is
    // enough to correct it: 270 becomes -90, -190 becomes 170, and -180 becomes 180.
    const float a = std::fmod(degrees, 360.0f);
    return a > 180.0f ? a - 360.0f : (a <= -180.0f ? a + 360.0f : a);
}
// Reads a single Euler angle, which equals the part's turn only while it turns about that one
// axis, as Arm does in the lab clips.
float AngleAboutY(const Transform& t) {
    return Signed(EulerDegreesFromQuat(t.LocalRotation()).y);
}
float AngleAboutX(const Transform& t) {
    return Signed(EulerDegreesFromQuat(t.LocalRotation()).x);
}

// googletest builds a new fixture for each test, so engine, content folder and scene start fresh.
// What outlives a test is static: the type registration and the list behind Calls().
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Load, since the lab content names TestGlow and TestStateRecorder.
        AnimationTest::Register();
        Calls().clear();
        content.Write("manifest.json", R"({"scenes": []})");
        content.Write("assets/lab.json", kLab);
        std::vector<ContentError> errors;
        // A fatal failure in SetUp keeps the test body from running, so broken lab content shows
        // up as its own list of errors and not as a failed pose check.
        ASSERT_TRUE(library.Load(Engine::Assets(), errors)) << Describe(errors);
    }
    static std::string Describe(const std::vector<ContentError>& errors) {
        std::string s;
        for (auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }
    // Runs whole engine frames of one fixed length, so the time played is frames * dt whatever the
    // machine's speed. A dt of 0 runs a frame without moving the clips on.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }

    // A model "Lab" with a part "Arm" (glow, smiling mesh) holding "Hand", animated by
    // `graph`; a ticker on the model takes the events.
    Animator& Model(const char* graph, const char* name = "Lab") {
        GameObject& root = scene.CreateObject(name);
        auto arm = GameObject::Create("Arm");
        // The defaults matter: a glow of 0.5 and shape weights of 0 are the rest values that the
        // cross-fade test mixes with.
        arm->AddComponent<AnimationTest::Glow>();
        arm->AddComponent<AnimationTest::Mesh>();
        arm->AddChild(GameObject::Create("Hand"));
        root.AddChild(std::move(arm));
        root.AddComponent<AnimationTest::Ticker>();
        Animator& a = root.AddComponent<Animator>();
        a.controller = Engine::Assets().Load<AnimatorController>(graph);
        // EXPECT rather than ASSERT, because googletest's fatal checks return without a value and
        // cannot stand in a function that returns a reference.
        EXPECT_NE(a.controller, nullptr) << graph;
        return a;
    }
    // The path starts below the model's root, as in "Arm/Hand". It must name an existing part,
    // since the result of Find is dereferenced at once.
    static Transform& Part(Animator& a, const char* path) {
        return a.GetGameObject().Find(path)->GetTransform();
    }

    // The order of these members is needed: library reads content.Dir(), and the scene is created
    // through the engine's scenes, so content and engine have to be constructed first. Destruction
    // runs the other way round.
    ContentTest::TempContent content;
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    ContentLibrary library{content.Dir()};
    Scene& scene = Engine::Scenes().CreateScene("Test");
};

// ---- the example model ----------------------------------------------------------------------

TEST_F(AnimatorTest, ExampleModelIdlesThenWalksWithFootEvents) {
    ContentLibrary example(AnimationTest::FixtureDir());
    std::vector<ContentError> errors;
    // A registry of its own keeps the example's assets apart from the lab assets that SetUp loaded
    // into the engine's registry.
    AssetRegistry exampleAssets;
    ASSERT_TRUE(example.Load(exampleAssets, errors)) << Describe(errors);
    const GameObject* prototype = example.Template("ExampleModel", errors);
    ASSERT_NE(prototype, nullptr) << Describe(errors);
    GameObject& walker = Instantiate(*prototype, scene);
    // A second copy of the same prototype gets no parameters. If the copies shared graph state or
    // pose, the walker's Speed would show up in this one.
    GameObject& idler = Instantiate(*prototype, scene);
    auto* animator = walker.GetComponent<Animator>();
    auto* steps = walker.GetComponent<AnimationTest::FootSteps>();
    ASSERT_TRUE(animator && steps);

    animator->SetFloat("Speed", 1.0f);  // walk from the first frame
    Step(36);                           // 0.6 s: the cross-fade (0.2 s) long done
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Walk");
    EXPECT_FALSE(animator->IsInTransition());
    // LegL swings from -30 (at 0.5 s) back to 30 (at 1 s), easing: at 0.6 s it is at
    // -30 + 60 * smoothstep(0.2) = -23.76 degrees.
    EXPECT_NEAR(AngleAboutX(walker.Find("Body/LegL")->GetTransform()), -23.76f, 0.05f);
    EXPECT_EQ(steps->left, 1);   // at 0
    EXPECT_EQ(steps->right, 1);  // at 0.5
    // 36 + 60 frames make 1.6 s of a one-second walk: the left foot lands at 0 and 1, the right at
    // 0.5 and 1.5, so both counts reach 2.
    Step(60);                    // 1.6 s
    EXPECT_EQ(steps->left, 2);
    EXPECT_EQ(steps->right, 2);

    // The other copy idles: its own graph state, its legs never animated.
    auto* idle = idler.GetComponent<Animator>();
    EXPECT_EQ(idle->GetCurrentStateInfo().name, "Idle");
    EXPECT_EQ(idler.GetComponent<AnimationTest::FootSteps>()->left, 0);
    // The head has to have left the prototype's pose, which proves that the idler is animated at
    // all. Without this, the leg check below would also pass on a copy that never moved.
    EXPECT_NE(idler.Find("Body/Head")->GetTransform().LocalRotation(),
              prototype->Find("Body/Head")->GetTransform().LocalRotation());
    // Compared exactly, without a tolerance: a part that no playing clip touches must keep its
    // very bits.
    EXPECT_EQ(idler.Find("Body/LegL")->GetTransform().LocalRotation(),
              prototype->Find("Body/LegL")->GetTransform().LocalRotation());

    // Back to idle: the legs, which idle does not animate, fade to their rest pose.
    animator->SetFloat("Speed", 0.0f);
    Step(30);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
    EXPECT_NEAR(AngleAboutX(walker.Find("Body/LegL")->GetTransform()), 0.0f, 1e-3f);
}

// ---- clip events -------------------------------------------------------------------------------

struct Call {
    std::string name;
    // Index of the frame within its case, counted from 0.
    long frame;
};

struct EventCase {
    float dt;
    int frames;
};

TEST_F(AnimatorTest, LoopingClipEventsFireOncePerPassOnTheFrameThatReachesThem) {
    // Beat: 0.25 s, Tick at 0, Tock at 0.1, Last at 0.25 (the end, the same instant as the
    // next pass's Tick, after it in order of passes).
    const EventCase cases[] = {{1.0f / 60.0f, 100}, {0.1f, 17}, {0.3f, 6}};
    // In the third case a frame is longer than the clip, so one frame reaches events of two
    // passes: frame 0 covers [0, 0.3) and has to deliver Tick, Tock, Last and the second pass's
    // Tick.
    for (const EventCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        Calls().clear();
        Animator& a = Model("Beats");
        std::vector<Call> calls;
        for (int f = 0; f < c.frames; ++f) {
            // What the list gains beyond this size during the step belongs to frame f. The
            // receivers note only names, so this is where a call gets its frame.
            const std::size_t before = Calls().size();
            Step(1, c.dt);
            for (std::size_t i = before; i < Calls().size(); ++i)
                calls.push_back({Calls()[i], f});
        }
        // Every instant k * 0.25 + t before the time played, each on the frame whose span
        // [f * dt, (f + 1) * dt) holds it.
        const double played = static_cast<double>(c.dt) * c.frames;
        std::vector<Call> expected;
        // The clip's times are floats: compare with the same numbers.
        const std::pair<const char*, double> events[] = {
            {"Tick", 0.0}, {"Tock", 0.1f}, {"Last", 0.25}};
        // Takes the passes that begin before the end of play. At dt 0.1, 17 frames play 1.7 s, so
        // passes 0 to 6 count and pass 7, starting at 1.75, does not.
        for (int pass = 0; pass * 0.25 < played; ++pass) {
            for (auto& [name, time] : events) {
                const double instant = pass * 0.25 + time;
                // The last pass may be cut short: with 1.7 s played, pass 6 gives Tick at 1.5 and
                // Tock at 1.6, while its Last at 1.75 is left out. The cast cuts the quotient down
                // to the frame, so 0.25 at dt 0.1 gives 2.5 and thus frame 2.
                if (instant < played)
                    expected.push_back({name, static_cast<long>(instant / c.dt)});
            }
        }
        // The sort must be stable: Last and the next pass's Tick share an instant and so a frame,
        // and an unstable sort could swap them and spoil the order the names are checked in.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Call& x, const Call& y) { return x.frame < y.frame; });
        // Fatal, because the loop below indexes both lists with one counter.
        ASSERT_EQ(calls.size(), expected.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].name, expected[i].name) << "call " << i;
            EXPECT_EQ(calls[i].frame, expected[i].frame) << "call " << i << " " << calls[i].name;
        }
        // A model left in the scene would go on adding its own ticks to the next case's calls. The
        // frame of zero length that follows plays no time.
        Destroy(&a.GetGameObject());
        Step(1, 0.0f);
    }
}

TEST_F(AnimatorTest, OnceClipEventsFireOnceIncludingTheOneAtTheEnd) {
    for (float dt : {1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        Calls().clear();
        Animator& a = Model("Shots");
        // The event at time 0 belongs to the first frame, not to the start of the state before any
        // frame has run.
        Step(1, dt);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick"}));
        // Enough frames to pass the clip's end: at dt 0.1 this is 2 + 1 = 3 more, 0.4 s in all
        // against a length of 0.25 s.
        Step(static_cast<int>(0.25f / dt) + 1, dt);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick", "Last"}));
        Step(20, dt);
        EXPECT_EQ(Calls().size(), 2u) << "a clip that plays once fires its events once";
        Destroy(&a.GetGameObject());
        Step(1, 0.0f);
    }
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheAnimatorOffHoldsTheRestUntilItIsBack) {
    Animator& a = Model("Halts");
    Step(6, 0.05f);  // reaches 0.1 s in frame 3
    // All three events of Halt lie at 0.1 s, so the order in the clip decides: Tick and SwitchOff
    // are delivered, and Tock is held although its time has been reached. The remaining frames of
    // the six must not deliver it either.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick", "SwitchOff"}));
    EXPECT_FALSE(a.Enabled());
    // Read after the animator went off, so the last check measures just the one frame played
    // since.
    const double time = a.Playing()[0].time;
    // The model is the only animator in the scene, so a count of 0 means that a switched-off
    // animator leaves the system's list.
    EXPECT_EQ(Engine::Animators().Count(), 0u);
    a.SetEnabled(true);
    Step(1, 0.05f);
    // The event after the one that switched it off comes now, once, and time went on
    // from where it stood.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick", "SwitchOff", "Tock"}));
    EXPECT_NEAR(a.Playing()[0].time, time + 0.05, 1e-6);
}

// ---- the damped float -------------------------------------------------------------------------

TEST_F(AnimatorTest, DampedFloatFollowsSmoothDampAndDrivesTransitions) {
    Animator& a = Model("Lab");
    // First step by hand: omega 8, x = 8/60, the decay 1/(1 + x + 0.48x^2 + 0.235x^3).
    a.SetFloat("Speed", 1.0f, 0.25f, 1.0f / 60.0f);
    // Going from 0 to 1 the distance is -1 and the step adds -x, so the value is 1 - (1 + 0.1333)
    // * 0.8753 = 0.00796.
    EXPECT_NEAR(a.GetFloat("Speed"), 0.00796f, 1e-5f);
    float previous = a.GetFloat("Speed");
    bool crossed = false;
    // Starts at 1 because the call above was the first, which makes 60 damped calls of 1/60 s, one
    // second in all.
    for (int f = 1; f < 60; ++f) {
        a.SetFloat("Speed", 1.0f, 0.25f, 1.0f / 60.0f);
        const float v = a.GetFloat("Speed");
        EXPECT_GT(v, previous) << "frame " << f;
        EXPECT_LE(v, 1.0f) << "critically damped: it never overshoots";
        previous = v;
        Step(1);
        // Only the first frame above 0.5 is checked. The float was set before the frame ran, so
        // that same frame has to take the transition, whose duration is 0.
        if (!crossed && v > 0.5f) {
            crossed = true;
            // Speed > 0.5 leads from Left to Right at once.
            EXPECT_EQ(a.GetCurrentStateInfo().name, "Right") << "frame " << f;
        }
    }
    EXPECT_TRUE(crossed);
    EXPECT_GT(previous, 0.99f);

    // The same second at a tenth of a second a frame lands close by.
    float coarse = 0.0f;
    // SmoothDamp keeps its motion in this variable from call to call. Starting it again at 0 for
    // each step would make the value lag behind.
    float velocity = 0.0f;
    for (int f = 0; f < 10; ++f)
        coarse = SmoothDamp(coarse, 1.0f, velocity, 0.25f, 0.1f);
    EXPECT_NEAR(coarse, previous, 0.01f);

    // A plain set stops the motion: damping toward where it stands keeps it there.
    a.SetFloat("Speed", 0.3f);
    a.SetFloat("Speed", 0.3f, 0.25f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.3f);
}

// ---- cross-fades ------------------------------------------------------------------------------

TEST_F(AnimatorTest, CrossFadeMixesPlacementsFieldsAndShapesOverItsDuration) {
    Animator& a = Model("Lab");
    Transform& arm = Part(a, "Arm");
    Transform& hand = Part(a, "Arm/Hand");
    auto* glow = a.GetGameObject().Find("Arm")->GetComponent<AnimationTest::Glow>();
    auto* mesh = a.GetGameObject().Find("Arm")->GetComponent<AnimationTest::Mesh>();
    // One frame in Left gives the fade a state to come from and shows the glow at its rest value.
    Step(1, 0.05f);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Left");
    EXPECT_FLOAT_EQ(glow->intensity, 0.5f) << "Left leaves the glow alone";

    a.SetBool("GoRight", true);
    // Two frames of 0.05 s are 0.1 s of the 0.2 s fade, and Right has also played 0.1 s, which the
    // glow's linear keys depend on.
    Step(2, 0.05f);  // half of the 0.2 s fade
    EXPECT_TRUE(a.IsInTransition());
    // The state being faded in counts as the current one from the start of the fade, not from its
    // end.
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Right");
    ASSERT_EQ(a.Playing().size(), 2u);
    EXPECT_NEAR(a.Playing()[0].weight, 0.5f, 1e-5f);
    EXPECT_NEAR(a.Playing()[1].weight, 0.5f, 1e-5f);
    EXPECT_NEAR(arm.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(AngleAboutY(arm), 45.0f, 1e-3f) << "rotations mix as rotations";
    // Only Right moves the hand, the glow and the smile: the rest value fills the other half.
    EXPECT_TRUE(Near(hand.LocalPosition(), {0, 1, 0}));
    // Half the rest value 0.5 plus half of Right's key value at 0.1 s, which is 0.1: 0.25 + 0.05 =
    // 0.3.
    EXPECT_NEAR(glow->intensity, 0.5f * 0.5f + 0.5f * 0.1f, 1e-5f);
    // Smile rests at 0 and Right holds it at 100, so half a fade gives 50.
    EXPECT_NEAR(mesh->weights[0], 50.0f, 1e-3f);

    Step(2, 0.05f);
    EXPECT_FALSE(a.IsInTransition());
    // With the fade over at 0.2 s, Left is dropped from the list instead of staying in it with
    // weight 0.
    ASSERT_EQ(a.Playing().size(), 1u);
    EXPECT_FLOAT_EQ(arm.LocalPosition().x, 1.0f);
    EXPECT_NEAR(AngleAboutY(arm), 90.0f, 1e-3f);
    EXPECT_NEAR(glow->intensity, 0.2f, 1e-5f) << "the field follows Right's linear keys";
    EXPECT_FLOAT_EQ(mesh->weights[0], 100.0f);
    // No clip has a track for the second shape, so its weight stays at the default.
    EXPECT_FLOAT_EQ(mesh->weights[1], 0.0f);
}

TEST_F(AnimatorTest, FadingBackToAStateStillFadingOutKeepsItsTime) {
    Animator& a = Model("Lab");
    Step(10, 0.05f);  // Left has played 0.5 s
    a.SetBool("GoRight", true);
    Step(2, 0.05f);           // Left 0.5, Right 0.5
    a.SetBool("Back", true);  // any state -> Left, 0.2 s
    // Left has now played 0.5 + 0.1 + 0.1 = 0.7 s, as it kept running while it faded out. A
    // restart would show 0.1 s here.
    Step(2, 0.05f);
    ASSERT_EQ(a.Playing().size(), 2u);
    // The state faded in stands last in the list, so Left has moved behind Right although it was
    // there first.
    const AnimatorPlayback& left = a.Playing()[1];
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Left");
    EXPECT_NEAR(left.time, 0.7, 1e-6) << "Left was faded back in where it was, not restarted";
    // Left went from 0.5 half way to 1: 0.75, Right from 0.5 half way to 0: 0.25.
    EXPECT_NEAR(left.weight, 0.75f, 1e-5f);
    // Left holds the arm at x 0 and Right at x 1, so x equals Right's weight: 0.75 * 0 + 0.25 * 1.
    EXPECT_NEAR(Part(a, "Arm").LocalPosition().x, 0.25f, 1e-5f);
    float total = 0.0f;
    for (auto& p : a.Playing())
        total += p.weight;
    EXPECT_NEAR(total, 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, CrossFadesBeyondFourDropTheWeakestAndWeightsStayWhole) {
    Animator& a = Model("Chain");
    Step(1, 0.05f);
    // Each fade lasts 1 s but gets a single frame of 0.05 s before the next begins, so none can
    // finish. S0 and the four targets make five states for four places.
    for (int step = 1; step <= 4; ++step) {
        a.SetInteger("Step", step);
        Step(1, 0.05f);
        EXPECT_LE(a.Playing().size(), Animator::kMaxPlaying);
        float total = 0.0f;
        for (auto& p : a.Playing())
            total += p.weight;
        // Dropping a state takes its weight away, so the others have to be scaled up again. A sum
        // below 1 would pull the pose toward nothing.
        EXPECT_NEAR(total, 1.0f, 1e-5f) << "step " << step;
        EXPECT_EQ(a.GetCurrentStateInfo().name, "S" + std::to_string(step));
    }
    // Exactly four: the list is full, and only the fifth state had to go.
    EXPECT_EQ(a.Playing().size(), 4u);
}

// ---- triggers, exit times, behaviours
// ---------------------------------------------------------------

TEST_F(AnimatorTest, ATriggerIsTakenOnceAndAnExitTimeEndsAOnceState) {
    Animator& a = Model("Lab");
    Step(1, 0.1f);
    a.SetTrigger("Jump");
    // The trigger is taken before the frame's time is played, so this frame already shows 0.1 s of
    // Hop: z = 5 * 0.1 / 0.5 = 1.
    Step(1, 0.1f);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
    EXPECT_NEAR(Part(a, "Arm").LocalPosition().z, 1.0f, 1e-5f);  // 0.1 s into the hop
    // Five frames in Jump bring Hop to its end at 0.5 s. Transitions are looked at before time
    // moves on, so the exit time of 1, one whole clip length, is noticed only in the next frame.
    Step(4, 0.1f);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump") << "0.5 s: the hop has just played";
    EXPECT_NEAR(Part(a, "Arm").LocalPosition().z, 5.0f, 1e-5f);
    Step(1, 0.1f);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Left") << "exit time 1 reached";
    // Jump can be entered from any state, so a trigger still set would lead straight back to it
    // during these frames.
    Step(10, 0.1f);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Left") << "the trigger was used up";
}

TEST_F(AnimatorTest, AFeedbackSetsTriggerReachesTheAnimator) {
    LogCapture log;
    Animator& a = Model("Lab");
    auto& feedback = a.GetGameObject().AddComponent<FeedbackPlayer>();
    FeedbackEffect jump;
    jump.kind = FeedbackEffectKind::AnimatorTrigger;
    // The effect names the object and not its animator, which has to be found from there when the
    // effect plays.
    jump.target = &a.GetGameObject();
    jump.trigger = "Jump";
    feedback.effects = {jump};
    Step(1, 0.1f);
    feedback.Play();
    // Play sets the trigger between frames, and the next frame takes it, just as with a direct
    // SetTrigger.
    Step(1, 0.1f);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
    EXPECT_EQ(log.Count("no animator"), 0);
}

TEST_F(AnimatorTest, ATriggerSetWhileOffIsTakenOnceBackOn) {
    Animator& a = Model("Lab");
    Step(1);
    a.SetEnabled(false);
    a.SetTrigger("Jump");  // as a death: the trigger, then the animator off
    // While the animator is off, nothing looks at the trigger and nothing clears it, so it is
    // still waiting after five frames.
    Step(5);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Left");
    a.SetEnabled(true);
    Step(1);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
}

TEST_F(AnimatorTest, BehavioursAreToldOfEnterUpdateAndExitEachOnItsOwnCopy) {
    Animator& a = Model("Lab", "First");
    Animator& b = Model("Lab", "Second");
    Step(1, 0.05f);
    auto* mine = a.GetBehaviour<AnimationTest::Recorder>();
    auto* theirs = b.GetBehaviour<AnimationTest::Recorder>();
    ASSERT_TRUE(mine && theirs);
    // Each animator owns a copy of the graph's behaviour. Were it shared, the new label set below
    // and the update counts would show up on the second model too.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->label, "R");  // copied from the graph's entry
    mine->label = "mine";

    a.SetBool("GoRight", true);
    Step(1, 0.05f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"mine enter Right"}));
    // The frame that enters a state also updates it, so the count is 1 at once.
    EXPECT_EQ(mine->updates, 1);
    Step(5, 0.05f);
    EXPECT_EQ(mine->updates, 6);
    // The way back has two conditions, and both must hold: GoRight is false now, and Speed has
    // stood at 0, below 0.5, all along.
    a.SetBool("GoRight", false);
    Step(3, 0.05f);  // fading out: still updated
    EXPECT_EQ(mine->updates, 9);
    EXPECT_EQ(Calls().size(), 1u);
    // The fourth frame completes 0.2 s. Right gets a last update in it, the tenth, and then its
    // exit.
    Step(1, 0.05f);  // the fade ends
    EXPECT_EQ(Calls(), (std::vector<std::string>{"mine enter Right", "mine exit Right"}));
    EXPECT_EQ(theirs->updates, 0);
    Step(3, 0.05f);
    // Still 10 after three more frames: once a state has exited, it gets no more updates.
    EXPECT_EQ(mine->updates, 10);
}

// ---- switching off, order in the frame
// ------------------------------------------------------------

TEST_F(AnimatorTest, SwitchedOffTheAnimatorFreezesThePoseAndTime) {
    Animator& a = Model("Lab");
    a.SetBool("GoRight", true);
    // Stops half way, at 0.1 s of the 0.2 s fade, so that a frozen weight can be told from a
    // finished one.
    Step(2, 0.05f);
    const glm::vec3 pose = Part(a, "Arm").LocalPosition();
    const double time = a.Playing().back().time;
    a.SetEnabled(false);
    // 0.25 stays below the 0.5 that the graph compares Speed with, so the new value starts no
    // transition once the animator is back on.
    a.SetFloat("Speed", 0.25f);  // parameters still take values
    Step(20, 0.05f);
    EXPECT_EQ(Part(a, "Arm").LocalPosition(), pose);
    EXPECT_EQ(a.Playing().back().time, time);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
    EXPECT_TRUE(a.IsInTransition());
    a.SetEnabled(true);
    // Three frames are 0.15 s: enough for the 0.1 s that was left, but too short for a fade begun
    // again from the start.
    Step(3, 0.05f);
    EXPECT_FALSE(a.IsInTransition()) << "the fade went on where it stopped";
    EXPECT_FLOAT_EQ(Part(a, "Arm").LocalPosition().x, 1.0f);

    // Deactivating the object freezes it the same way.
    a.GetGameObject().SetActive(false);
    // No clip puts the arm here, so any write by the animator would be seen.
    Part(a, "Arm").SetLocalPosition({7, 7, 7});
    Step(3, 0.05f);
    EXPECT_TRUE(Near(Part(a, "Arm").LocalPosition(), {7, 7, 7}));
}

// Sets a parameter in Update and reads the state in LateUpdate.
class Driver : public Component {
public:
    // Not owned, and it must be set before the first frame, since both calls below use it without
    // a check.
    Animator* animator = nullptr;
    std::string seen;
    void Update() override { animator->SetFloat("Speed", 1.0f); }
    void LateUpdate() override { seen = std::string(animator->GetCurrentStateInfo().name); }
};

TEST_F(AnimatorTest, ParametersSetInUpdateArePosedBeforeLateUpdate) {
    Animator& a = Model("Lab");
    Driver& d = a.GetGameObject().AddComponent<Driver>();
    d.animator = &a;
    Step(1);
    // Update sets Speed in this same frame, so reading Right shows that animators run between
    // Update and LateUpdate. At any other point in the frame they would leave Left to be read
    // here.
    EXPECT_EQ(d.seen, "Right");
    EXPECT_FLOAT_EQ(Part(a, "Arm").LocalPosition().x, 1.0f);
}

// ---- refusals at run time
// ------------------------------------------------------------------------

TEST_F(AnimatorTest, AnUnknownParameterOrAWrongKindIsOneWarningPerName) {
    Animator& a = Model("Lab");
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Sped", 1.0f);
        a.SetBool("Speed", true);
        // Only the number is known here, so the warning has to quote the hash in place of a name.
        a.SetTrigger(Animator::StringToHash("Nope"));
        a.SetFloat("Speed", 1.0f, 0.1f, 0.1f);
        // A correct read among the wrong calls: it returns the graph's default and must add no
        // line to the log.
        EXPECT_EQ(a.GetInteger("Level"), 2);
        Step(1);
    }
    EXPECT_EQ(log.Count("graph \"Lab\" has no parameter \"Sped\""), 1);
    EXPECT_EQ(log.Count("parameter \"Speed\" of graph \"Lab\" is a float, not a bool"), 1);
    EXPECT_EQ(
        log.Count(fmt::format("has no parameter with hash {}", Animator::StringToHash("Nope"))), 1);
    // Nine wrong calls in three rounds leave three lines: an unknown name, a wrong kind and an
    // unknown hash.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_GT(a.GetFloat("Speed"), 0.0f) << "the right calls still work";

    // Once per name for the graph: a second animator of the same graph stays quiet.
    Animator& b = Model("Lab", "Other");
    b.SetFloat("Sped", 1.0f);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(AnimatorTest, AnAnimatorWithoutAGraphSaysSoOnceAndDoesNothing) {
    GameObject& o = scene.CreateObject("Bare");
    Animator& a = o.AddComponent<Animator>();
    LogCapture log;
    a.SetBool("IsGrounded", true);
    a.SetTrigger("Die");
    // Without a graph, a bool just set is not kept, and reading it gives false.
    EXPECT_FALSE(a.GetBool("IsGrounded"));
    Step(3);
    EXPECT_EQ(log.Count("Animator on \"Bare\" has no graph"), 1);
    // Two sets, one read and three frames share a single warning, whichever of them comes first.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorTest, AMissingPartOrAnEventNobodyTakesIsOneWarning) {
    GameObject& root = scene.CreateObject("Hollow");
    // Built by hand, because Model() would add a Ticker that takes the event. Here Ghost is
    // missing and no component answers to Tick.
    root.AddChild(GameObject::Create("Arm"));
    Animator& a = root.AddComponent<Animator>();
    a.controller = Engine::Assets().Load<AnimatorController>("Losts");
    LogCapture log;
    Step(120);  // two passes of "Lost": its Tick event twice, nobody to take it
    EXPECT_EQ(log.Count("no part \"Ghost\" below it (graph \"Losts\")"), 1);
    EXPECT_EQ(log.Count("no component takes the event \"Tick\" of clip \"Lost\""), 1);
    // Counting all lines also rules out a repeat in the second pass and any complaint about Arm,
    // which exists.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(Near(Part(a, "Arm").LocalScale(), {2, 2, 2})) << "the parts that exist animate";
}

}  // namespace
