/*
 * Checks how an audio source turns its public fields and calls into playback, inside a real engine
 * that opens no audio device. The playback tests build a dormant object with Make, adjust the
 * returned source if needed, hand the object to the active scene with Wake and run frames with
 * Step. Make must come before Wake, because the object waits between them in a shared owning
 * pointer. Results are read from the source's player, the engine's mixer and the captured log.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // A dormant object with a source, so the fields can be set as scene data would.
    AudioSource& Make(const std::string& clip, bool playOnAwake) {
        auto obj = GameObject::Create("Speaker");
        auto& s = obj->AddComponent<AudioSource>();
        s.clip = clip;
        s.playOnAwake = playOnAwake;
        // Only ownership moves here. The object stays where it is on the heap, so the returned
        // reference remains usable.
        pending = std::move(obj);
        return s;
    }
    // Leaves pending empty, so each Wake needs a fresh Make before it.
    void Wake() { Engine::Scenes().ActiveScene().AddRoot(std::move(pending)); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }

    // Declared ahead of the engine, so it exists before the engine is built and is destroyed after
    // it.
    LogCapture log;
    Engine engine{EngineOptions{.contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false}};
    // Declared last, so an object that was never woken is destroyed while the engine still exists.
    std::unique_ptr<GameObject> pending;
};

TEST_F(AudioSourceTest, RegistersTheSceneFieldsByTheirNames) {
    const TypeInfo* t = TypeRegistry::Global().Find("AudioSource");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"clip", "volume", "pitch", "loop", "mute", "playOnAwake"})
        EXPECT_NE(t->FindField(f), nullptr) << f;
    AudioSource defaults;
    EXPECT_EQ(defaults.volume, 1.0f);
    EXPECT_EQ(defaults.pitch, 1.0f);
    EXPECT_FALSE(defaults.loop);
    EXPECT_FALSE(defaults.mute);
    EXPECT_TRUE(defaults.playOnAwake);
}

struct AwakeCase {
    bool playOnAwake;
    bool playing;
};

TEST_F(AudioSourceTest, PlaysAtStartOnlyWhenPlayOnAwakeIsSet) {
    for (auto c : {AwakeCase{true, true}, AwakeCase{false, false}}) {
        AudioSource& s = Make("Ambient", c.playOnAwake);
        Wake();
        EXPECT_FALSE(s.IsPlaying()) << "not before Start";
        Step();
        EXPECT_EQ(s.IsPlaying(), c.playing) << "playOnAwake " << c.playOnAwake;
        // Without a device nothing mixes, so nothing is converted: a headless start.
        ASSERT_NE(s.Player().Clip(), nullptr);
        EXPECT_FALSE(s.Player().Clip()->Prepared());
    }
}

TEST_F(AudioSourceTest, StartDoesNotRestartATrackThatAModuleAlreadyStarted) {
    AudioSource& s = Make("Ambient", true);
    Wake();
    s.SetLoop(true);
    s.Play();
    // Advances playback by a full second before the first frame. A restart in that frame would put
    // the time back near zero, well under the 0.9 checked below.
    Engine::Audio().Update(1.0f);
    Step();
    EXPECT_GT(s.Player().Time(), 0.9f);
}

TEST_F(AudioSourceTest, FieldsReachThePlayerWhenItIsMadeAndSettersReachItLater) {
    AudioSource& s = Make("Ambient", false);
    s.volume = 0.5f;
    s.pitch = 9.0f;  // beyond what the player allows
    s.loop = true;
    s.mute = true;
    Wake();
    EXPECT_FLOAT_EQ(s.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(s.Pitch(), AudioPlayer::kMaxPitch);
    EXPECT_TRUE(s.Player().Loop());
    EXPECT_TRUE(s.Player().Mute());
    ASSERT_NE(s.Player().Clip(), nullptr);
    EXPECT_EQ(s.Player().Clip()->Name(), "Ambient");

    s.SetMute(false);
    s.SetPitch(0.75f);
    s.SetClip("Win");
    EXPECT_FALSE(s.Player().Mute());
    EXPECT_FLOAT_EQ(s.Pitch(), 0.75f);
    EXPECT_EQ(s.Player().Clip()->Name(), "Win");
}

TEST_F(AudioSourceTest, OneShotsOverlapTheMainVoiceAndEachOther) {
    AudioSource& s = Make("Ambient", true);
    Wake();
    Step();
    s.PlayOneShot("Win", 0.5f);
    s.PlayOneShot(Engine::Audio().LoadClip("Lose"));
    EXPECT_TRUE(s.IsPlaying());
    // One voice for the main clip and one for each one-shot, the first given by name and the
    // second as a loaded clip.
    EXPECT_EQ(s.Player().ActiveVoiceCount(), 3);
}

TEST_F(AudioSourceTest, MissingClipsPlayNothingAndSayWhy) {
    AudioSource& s = Make("NoSuchSound", true);
    Wake();
    Step();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(log.Contains("NoSuchSound", LogLevel::Error));
    // Cleared so that the warning checked below can only come from the one-shot.
    log.Clear();
    s.PlayOneShot("");
    EXPECT_EQ(s.Player().ActiveVoiceCount(), 0);
    EXPECT_TRUE(log.Contains("without a clip", LogLevel::Warning));
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesAndReleasesItsPlayer) {
    AudioSource& s = Make("Ambient", true);
    Wake();
    Step();
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_EQ(Engine::Audio().PlayerCount(), 1);
    Destroy(&s.GetGameObject());
    // The object is gone after this frame and s dangles, so the last check asks the mixer instead.
    Step();
    EXPECT_EQ(Engine::Audio().PlayerCount(), 0);
}

}  // namespace
}  // namespace Platform
