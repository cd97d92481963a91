#include "platform/feedback/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/IAnimatorTriggers.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/camera/ICameraShake.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"

namespace Platform {
namespace {

// Stand-ins for the animator and the camera: they note what was asked and in which frame.
struct Call {
    std::string what;
    long frame;
};

// Writes each trigger and its frame into a list owned by the test. The pointer must be set before
// the first trigger, since SetTrigger does not check it.
class FakeAnimator : public Component, public IAnimatorTriggers {
public:
    std::vector<Call>* calls = nullptr;
    void SetTrigger(std::string_view name) override {
        calls->push_back({std::string(name), Services().Get<Clock>().FrameCount()});
    }
};

// Keeps the values of the last shake only, and counts them all.
class FakeCamera : public Component, public ICameraShake {
public:
    float amplitude = 0.0f;
    float duration = 0.0f;
    int shakes = 0;
    void Shake(float a, float d) override {
        amplitude = a;
        duration = d;
        ++shakes;
    }
};

FeedbackEffect Trigger(const std::string& name, float delay) {
    FeedbackEffect e;
    e.kind = FeedbackEffectKind::AnimatorTrigger;
    e.trigger = name;
    e.delay = delay;
    return e;
}
// A pause inside a set: the effect after it counts its delay from the end of this duration.
FeedbackEffect Wait(float duration, float delay = 0.0f) {
    FeedbackEffect e;
    e.kind = FeedbackEffectKind::Wait;
    e.duration = duration;
    e.delay = delay;
    return e;
}
// Builds the kinds of effect that act on an object. The target may be null, which for a camera
// shake means the scene's camera.
FeedbackEffect Of(FeedbackEffectKind kind, GameObject* target, float delay = 0.0f,
                  float duration = 0.2f) {
    FeedbackEffect e;
    e.kind = kind;
    e.target = target;
    e.delay = delay;
    e.duration = duration;
    return e;
}

// Gives each test an engine whose scene holds one object, "Hero", with the player and the fake
// animator side by side on it. The triggers used here name no target, so they reach that animator.
class FeedbackPlayerTest : public ::testing::Test {
protected:
    FeedbackPlayerTest() {
        GameObject& root = Scene().CreateObject("Hero");
        animator = &root.AddComponent<FakeAnimator>();
        animator->calls = &calls;
        player = &root.AddComponent<FeedbackPlayer>();
        player->OnComplete.Add([this] { ++completions; });
    }
    // The function hides the class of the same name inside the fixture, so the return type has to
    // be qualified.
    Platform::Scene& Scene() { return Engine::Scenes().ActiveScene(); }
    void Run(float seconds, float dt) {
        // Rounds to the nearest whole frame. Plain truncation could lose one when the division
        // lands just under a whole number, such as 9.9999 for 0.5 / 0.05.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }
    long Frame() const { return engine.Clock().FrameCount(); }

    // Declared before the engine, so it is made first and destroyed last, and it can catch what
    // the engine logs as it starts and shuts down.
    LogCapture log;
    Engine engine{EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 3}};
    std::vector<Call> calls;
    FakeAnimator* animator = nullptr;
    FeedbackPlayer* player = nullptr;
    int completions = 0;
};

TEST_F(FeedbackPlayerTest, EffectsRunInOrderAfterTheirDelaysAtAnyFrameTime) {
    // A at 0, a wait to 0.25, B 0.1 after it (0.35), C 0.2 after B (0.55).
    player->effects = {Trigger("A", 0.0f), Wait(0.25f), Trigger("B", 0.1f), Trigger("C", 0.2f)};
    EXPECT_FLOAT_EQ(player->TotalDuration(), 0.55f);
    // From smooth to very coarse frames. At 0.3 both B (0.35) and C (0.55) fall due in the second
    // frame, at 0.6, and must still run in order.
    for (float dt : {1.0f / 60.0f, 0.1f, 0.25f, 0.3f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        calls.clear();
        completions = 0;
        const long played = Frame();
        player->Play();
        ASSERT_EQ(calls.size(), 1u) << "what is due at once runs inside Play";
        EXPECT_EQ(calls[0].what, "A");
        Run(1.5f, dt);
        // The first frame whose time since Play reaches the effect's start.
        auto frameOf = [&](float t) {
            // At a frame time of 0.1, B at 0.35 is due in frame 4 and C at 0.55 in frame 6. The
            // small subtraction keeps rounding from pushing an exact hit, such as 0.35 * 60 = 21,
            // on to the next frame.
            return played + static_cast<long>(std::ceil(t / dt - 1e-4));
        };
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[1].what, "B");
        EXPECT_EQ(calls[1].frame, frameOf(0.35f));
        EXPECT_EQ(calls[2].what, "C");
        EXPECT_EQ(calls[2].frame, frameOf(0.55f));
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(player->IsPlaying());
    }
}

// Completion is left to a later frame so that a caller can subscribe after Play and still be told.
// It fires once per play, not again in the frames that follow.
TEST_F(FeedbackPlayerTest, CompletionComesOnceInALaterFrameEvenForAnInstantSet) {
    player->effects = {Trigger("A", 0.0f)};
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    int late = 0;
    player->OnComplete.Add([&] { ++late; });  // subscribed after Play, as a bomb does
    EXPECT_EQ(completions, 0) << "never inside Play";
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(player->IsPlaying());
    Run(0.5f, 1.0f / 60.0f);
    EXPECT_EQ(completions, 1);

    // An empty set completes too, and a completion may play the set again.
    player->effects.clear();
    int replays = 0;
    player->OnComplete.Add([&] {
        // Only the first completion plays the set again; without the count each one would start
        // another round. The total of 3 is the earlier set's completion plus these two.
        if (replays++ == 0)
            player->Play();
    });
    player->Play();
    Run(0.1f, 1.0f / 60.0f);
    EXPECT_EQ(replays, 2) << "played, completed, played again from the callback, completed";
    EXPECT_EQ(completions, 3);
}

// Plays a set from its Update in a chosen frame, as gameplay does.
class Starter : public Component {
public:
    FeedbackPlayer* set = nullptr;
    long atFrame = -1;
    void Update() override {
        if (Services().Get<Clock>().FrameCount() == atFrame)
            set->Play();
    }
};

TEST_F(FeedbackPlayerTest, ASetPlayedDuringAFrameCountsItsTimeFromTheNextFrame) {
    // The starter updates before the player: the frame that plays the set must not also
    // move it on, or delays would depend on the order of components.
    Starter& starter = Scene().CreateObject("Starter").AddComponent<Starter>();
    GameObject& late = Scene().CreateObject("Late");
    FakeAnimator& lateAnimator = late.AddComponent<FakeAnimator>();
    lateAnimator.calls = &calls;
    FeedbackPlayer& set = late.AddComponent<FeedbackPlayer>();
    // The second effect is due exactly one frame after the first. If the frame that plays the set
    // also moved it on, both would carry the same frame number.
    set.effects = {Trigger("Now", 0.0f), Trigger("OneFrame", 1.0f / 60.0f)};
    starter.set = &set;
    // Two frames ahead, so that Play comes from the starter's Update within the run and not from
    // the test between frames.
    starter.atFrame = Frame() + 2;
    Run(0.1f, 1.0f / 60.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].frame, starter.atFrame);
    EXPECT_EQ(calls[1].frame, starter.atFrame + 1);
}

// Stops the set at 0.2, while the 0.5 second punch is still moving the scale and before the
// trigger at 0.4.
TEST_F(FeedbackPlayerTest, StopMidwayEndsPunchesAtRestAndNeverCompletes) {
    GameObject& body = Scene().CreateObject("Body");
    FeedbackEffect punch = Of(FeedbackEffectKind::ScalePunch, &body, 0.0f, 0.5f);
    punch.strength = glm::vec3(0.5f);
    player->effects = {punch, Trigger("Late", 0.4f)};
    player->Play();
    Run(0.2f, 1.0f / 60.0f);
    EXPECT_GT(glm::length(body.GetTransform().LocalScale() - glm::vec3(1.0f)), 0.01f)
        << "the punch is under way";
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // An exact comparison: Stop puts the scale back to its resting value and does not leave it
    // where the punch happened to be.
    EXPECT_EQ(body.GetTransform().LocalScale(), glm::vec3(1.0f));
    // Runs well past the time when the trigger and the completion would have come, to show that
    // neither was merely late.
    Run(1.0f, 1.0f / 60.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(body.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(FeedbackPlayerTest, PlayingAgainStartsOverAndCompletesOnce) {
    player->effects = {Trigger("A", 0.0f), Trigger("B", 0.4f)};
    player->Play();
    Run(0.3f, 0.05f);
    player->Play();
    // 0.6 seconds have passed since the first Play but only 0.3 since the second, so B at 0.4 is
    // not yet due. The two calls are A, once for each Play.
    Run(0.3f, 0.05f);
    EXPECT_EQ(calls.size(), 2u) << "B's time was reset before it came";
    Run(0.2f, 0.05f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].what, "B");
    // The play that was cut short adds no completion of its own.
    EXPECT_EQ(completions, 1);
}

// The set hides its own object at 0.1. That stops the player, so the trigger due at 0.2 never runs
// and no completion is sent.
TEST_F(FeedbackPlayerTest, ADisabledPlayerStopsAndAHiddenOwnObjectEndsTheSet) {
    player->effects = {Of(FeedbackEffectKind::SetActive, &player->GetGameObject(), 0.1f),
                       Trigger("After", 0.1f)};
    player->effects[0].active = false;
    player->Play();
    Run(0.5f, 1.0f / 60.0f);
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(completions, 0);
}

TEST_F(FeedbackPlayerTest, GameTimeSetsWaitOutAPauseAndRealTimeOnesDoNot) {
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(testing::Message() << "realTime " << realTime);
        calls.clear();
        completions = 0;
        player->realTime = realTime;
        player->effects = {Trigger("B", 0.2f)};
        // With the scale at 0 game time stands still, so only the real-time set reaches its
        // trigger during the first run. In the second run the game-time set catches up, and the
        // real-time set must not fire again.
        engine.Clock().SetTimeScale(0.0f);
        player->Play();
        Run(0.5f, 0.05f);
        EXPECT_EQ(calls.size(), realTime ? 1u : 0u);
        engine.Clock().SetTimeScale(1.0f);
        Run(0.5f, 0.05f);
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(FeedbackPlayerTest, ATargetDestroyedDuringPlayIsSkippedAndTheSetPlaysOn) {
    GameObject& prop = Scene().CreateObject("Prop");
    FeedbackEffect punch = Of(FeedbackEffectKind::ScalePunch, &prop, 0.0f, 0.6f);
    FeedbackEffect shake = Of(FeedbackEffectKind::PositionShake, &prop, 0.0f, 0.6f);
    FeedbackEffect hide = Of(FeedbackEffectKind::SetActive, &prop, 0.3f);
    hide.active = false;
    // The prop has no ParticleSystem, so looking for one on it would log the warning that the last
    // check rules out.
    FeedbackEffect burst = Of(FeedbackEffectKind::Particles, &prop, 0.0f);
    // Start times are 0 and 0 for the two movements, 0.3 for hiding and for the particles, and 0.4
    // for the trigger. Destroying the prop at 0.1 therefore catches two effects under way and two
    // still to come.
    player->effects = {punch, shake, hide, burst, Trigger("End", 0.1f)};
    player->Play();
    Run(0.1f, 1.0f / 60.0f);
    Destroy(&prop);
    Run(1.0f, 1.0f / 60.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "End");
    EXPECT_EQ(completions, 1);
    player->Stop();  // its tweens died with their target: stopping touches nothing
    EXPECT_FALSE(log.Contains("ParticleSystem", LogLevel::Warning))
        << "a destroyed target is not a missing component";
}

TEST_F(FeedbackPlayerTest, MutedEffectsGroupSilencesTheSetsSound) {
    FeedbackEffect sound;
    sound.kind = FeedbackEffectKind::Sound;
    sound.clip = "Win";
    player->effects = {sound};
    AudioMixer& mixer = Engine::Audio();
    // Pulls 4800 frames straight from the mixer, since no audio device is open to do so, and
    // returns the loudest sample of any channel. The buffer needs room for every channel of every
    // frame.
    auto loudest = [&] {
        std::vector<float> out(4800 * AudioMixer::kChannels);
        mixer.Mix(out.data(), 4800);
        float m = 0.0f;
        for (float s : out)
            m = std::max(m, std::abs(s));
        return m;
    };
    // Muting comes between two audible rounds, which shows that the silence is due to the mute and
    // that lifting it brings the sound back.
    for (bool muted : {false, true, false}) {
        SCOPED_TRACE(testing::Message() << "muted " << muted);
        mixer.SetGroupMute(MixerGroup::Effects, muted);
        player->Play();
        if (muted)
            EXPECT_EQ(loudest(), 0.0f);
        else
            EXPECT_GT(loudest(), 0.01f);
        // Ends this round's set before the next one plays.
        player->Stop();
    }
    // The ambient group does not silence effects.
    mixer.SetGroupMute(MixerGroup::Ambient, true);
    player->Play();
    EXPECT_GT(loudest(), 0.01f);
}

TEST_F(FeedbackPlayerTest, ShakeStaysWithinItsStrengthAndEndsAtRest) {
    GameObject& prop = Scene().CreateObject("Prop");
    prop.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    FeedbackEffect shake = Of(FeedbackEffectKind::PositionShake, &prop, 0.0f, 0.5f);
    shake.strength = {0.2f, 0.1f, 0.0f};
    player->effects = {shake};
    player->Play();
    float furthest = 0.0f;
    // 40 frames are about 0.67 seconds, more than the shake's 0.5, so the loop also covers the end
    // and the return to rest.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(1.0f / 60.0f);
        const glm::vec3 d = prop.GetTransform().LocalPosition() - glm::vec3(1.0f, 2.0f, 3.0f);
        // The offset comes from subtracting the rest position from a float sum, so the bound
        // allows for a little rounding. The z strength is 0, so no movement at all is allowed
        // there.
        EXPECT_LE(std::abs(d.x), 0.2f + 1e-5f);
        EXPECT_LE(std::abs(d.y), 0.1f + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
        furthest = std::max(furthest, std::abs(d.x));
    }
    // Without this check a shake that never moved the object would pass the bounds above.
    EXPECT_GT(furthest, 0.02f) << "it really shook";
    EXPECT_EQ(prop.GetTransform().LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(FeedbackPlayerTest, CameraShakeAndParticlesReachTheirComponents) {
    GameObject& cam = Scene().CreateObject("Camera");
    FakeCamera& camera = cam.AddComponent<FakeCamera>();
    GameObject& dust = Scene().CreateObject("Dust");
    ParticleSystem& ps = dust.AddComponent<ParticleSystem>();
    ps.burstCount = 12;
    // Longer than the whole test runs, so none of the burst dies before it is counted.
    ps.startLifetime = 1.0f;
    FeedbackEffect shake = Of(FeedbackEffectKind::CameraShake, nullptr, 0.0f, 0.4f);
    shake.amplitude = 0.3f;
    // The particles start 0.1 after the shake begins. The shake's own 0.4 seconds do not hold them
    // up; only a wait would.
    player->effects = {shake, Of(FeedbackEffectKind::Particles, &dust, 0.1f)};
    player->Play();
    EXPECT_EQ(camera.shakes, 1) << "no target: the scene's camera";
    EXPECT_FLOAT_EQ(camera.amplitude, 0.3f);
    EXPECT_FLOAT_EQ(camera.duration, 0.4f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    Run(0.1f, 1.0f / 60.0f);
    // At least 12, not exactly: the system is still emitting and may have added to its burst.
    EXPECT_GE(ps.ParticleCount(), 12);
    EXPECT_TRUE(ps.IsEmitting());
    player->Stop();
    EXPECT_FALSE(ps.IsEmitting()) << "stopping the set stops the emission it started";
    EXPECT_GE(ps.ParticleCount(), 12) << "and lets its particles live";
}

TEST_F(FeedbackPlayerTest, TheScenesVirtualCameraTakesTheShake) {
    VirtualCamera& rig = Scene().CreateObject("Rig").AddComponent<VirtualCamera>();
    FeedbackEffect shake = Of(FeedbackEffectKind::CameraShake, nullptr, 0.0f, 0.4f);
    shake.amplitude = 0.3f;
    player->effects = {shake};
    player->Play();
    EXPECT_TRUE(rig.IsShaking());
    EXPECT_GT(glm::length(rig.ShakeOffset()), 0.0f);
    Run(0.5f, 1.0f / 60.0f);
    EXPECT_FALSE(rig.IsShaking()) << "over after its duration";
    EXPECT_EQ(log.Count("no camera to shake"), 0);
}

TEST_F(FeedbackPlayerTest, AMissingAnimatorOrCameraIsOneWarningNotACrash) {
    Destroy(animator);
    // A frame passes before the set is played, so the set meets an object whose animator is gone.
    engine.Frame(1.0f / 60.0f);
    player->effects = {Trigger("A", 0.0f), Of(FeedbackEffectKind::CameraShake, nullptr)};
    // Three plays must give three completions, since an effect that can't run does not hold up the
    // set, but only one warning for each problem.
    for (int i = 0; i < 3; ++i) {
        player->Play();
        Run(0.3f, 1.0f / 60.0f);
    }
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(log.Count("for trigger \"A\""), 1);
    EXPECT_EQ(log.Count("no camera to shake"), 1);
}

// ---- content ----

struct ContentCase {
    const char* name;
    const char* effects;
    std::string path;  // of the error, under the player's component
    const char* fragment;
};

// Builds a scene around each faulty effect list and looks for the error. A bad value or unknown
// key is reported at the key's own path, while a missing key is reported at the effect, as there
// is no key to point to.
TEST(FeedbackContent, BadEffectsAreErrorsNamingFileAndPath) {
    const std::string c0 = "/objects/0/components/0/effects/";
    const ContentCase cases[] = {
        {"negative delay", R"([{"kind": "Wait"}, {"kind": "Wait", "delay": -0.1}])", c0 + "1/delay",
         "must not be negative"},
        {"negative duration", R"([{"kind": "ScalePunch", "duration": -1}])", c0 + "0/duration",
         "must not be negative"},
        {"negative volume", R"([{"kind": "Sound", "clip": "Win", "volume": -1}])", c0 + "0/volume",
         "must not be negative"},
        {"unknown kind", R"([{"kind": "Explode"}])", c0 + "0/kind", "unknown value"},
        {"no kind", R"([{"delay": 1}])", c0 + "0", "needs a \"kind\""},
        {"unknown key", R"([{"kind": "Wait", "dealy": 1}])", c0 + "0/dealy", "unknown key"},
        {"sound without clip", R"([{"kind": "Sound"}])", c0 + "0", "needs a \"clip\""},
        {"trigger without name", R"([{"kind": "AnimatorTrigger"}])", c0 + "0",
         "needs a \"trigger\""},
        {"elasticity out of range", R"([{"kind": "ScalePunch", "elasticity": 2}])",
         c0 + "0/elasticity", "within 0..1"},
        {"dangling target", R"([{"kind": "SetActive", "target": "Nobody"}])", c0 + "0/target",
         "dangling reference"},
        {"not an object", R"([3])", c0 + "0", "expected an effect object"},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ContentTest::TempContent content;
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json",
                      std::string(R"({"objects": [{"name": "Bomb", "components": [)"
                                  R"({"type": "FeedbackPlayer", "effects": )") +
                          c.effects + "}]}]}");
        LogCapture log;
        AssetRegistry assets;
        ContentLibrary library(content.Dir());
        // Loading and building add to the same list, so the search below sees the errors of both
        // steps.
        std::vector<ContentError> errors;
        library.Load(assets, errors);
        std::vector<std::unique_ptr<GameObject>> roots;
        EXPECT_FALSE(library.BuildSceneFile(library.ScenePath("S"), roots, errors));
        // A failed build hands out no objects, not even those without errors.
        EXPECT_TRUE(roots.empty());
        auto match = std::find_if(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file.ends_with("scenes/S.json") && e.path == c.path &&
                   e.message.find(c.fragment) != std::string::npos;
        });
        // Every error found goes into the failure message, so a wrong path or wording can be read
        // from the test's output.
        std::string got;
        for (auto& e : errors)
            got += e.ToString() + "\n";
        EXPECT_NE(match, errors.end()) << got;
    }
}

// Loads a set whose effects aim at objects of its own tree, then clones the tree and checks where
// the clone's effects aim.
TEST(FeedbackContent, AGoodSetLoadsWithItsTargetsAndCopiesPointIntoTheCopy) {
    ContentTest::TempContent content;
    content.Write("manifest.json", R"({"scenes": ["S"]})");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Bomb",
        "components": [{"type": "FeedbackPlayer", "realTime": true, "effects": [
            {"kind": "Sound", "clip": "Win", "volume": 0.5},
            {"kind": "ScalePunch", "target": "Bomb/Body", "strength": [1, 2, 3], "delay": 0.25},
            {"kind": "Wait", "duration": 0.5},
            {"kind": "SetActive", "target": "Bomb", "active": false}]}],
        "children": [{"name": "Body"}]}]})");
    LogCapture log;
    AssetRegistry assets;
    ContentLibrary library(content.Dir());
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.Load(assets, errors));
    // Declared after the assets, so the objects are destroyed before the assets they may use.
    std::vector<std::unique_ptr<GameObject>> roots;
    ASSERT_TRUE(library.BuildSceneFile(library.ScenePath("S"), roots, errors));
    ASSERT_EQ(roots.size(), 1u);
    auto* p = roots[0]->GetComponent<FeedbackPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->realTime);
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(p->effects.size(), 4u);
    EXPECT_EQ(p->effects[0].clip, "Win");
    EXPECT_FLOAT_EQ(p->effects[0].volume, 0.5f);
    // The file gives the target as a path from the scene's root, "Bomb/Body", while Find starts
    // from the bomb itself.
    EXPECT_EQ(p->effects[1].target.Get(), roots[0]->Find("Body"));
    EXPECT_EQ(p->effects[1].strength, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->effects[3].target.Get(), roots[0].get());
    EXPECT_FALSE(p->effects[3].active);
    // The punch starts at 0.25 and the wait after it lasts 0.5; the sound and the last effect have
    // no delay and add nothing.
    EXPECT_FLOAT_EQ(p->TotalDuration(), 0.75f);

    std::unique_ptr<GameObject> copy = CloneTree(*roots[0]);
    auto* q = copy->GetComponent<FeedbackPlayer>();
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->effects.size(), 4u);
    // Targets inside the cloned tree must move over to the clone. If they were copied as they are,
    // playing the copy's set would punch and hide the original.
    EXPECT_EQ(q->effects[1].target.Get(), copy->Find("Body"));
    EXPECT_EQ(q->effects[3].target.Get(), copy.get());
    EXPECT_EQ(q->effects[0].clip, "Win");
}

}  // namespace
}  // namespace Platform
