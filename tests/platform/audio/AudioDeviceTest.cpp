#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

// Points SDL at one audio driver for a test and puts the environment back afterwards.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            _old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        if (_old) {
            setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> _old;
};

TEST(AudioDevice, DummyDeviceMixesInItsCallback) {
    AudioDriverScope driver("dummy");
    LogCapture log;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.DeviceOpen());
    EXPECT_TRUE(log.Lines().empty());

    AudioPlayer player{mixer};
    player.SetClip(Testing::ConstantClip(AudioClip::kSampleRate / 20, 0.5f));  // 50 ms
    player.Play();
    mixer.Update(10.0f);  // the device keeps time, not the frame clock
    EXPECT_TRUE(player.IsPlaying());

    // Players may come and go while the callback runs.
    for (int i = 0; i < 50; ++i) {
        AudioPlayer brief{mixer};
        brief.PlayOneShot(Testing::ConstantClip(256, 0.1f));
    }
    // Only the callback can end the clip; allow a very slow machine plenty of time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (player.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(player.IsPlaying());
}

// The callback reads samples without converting anything: a clip read from a file must be
// converted by the time its voice starts, whichever way it starts.
TEST(AudioDevice, AClipIsConvertedBeforeItsVoiceReachesTheCallback) {
    AudioDriverScope driver("dummy");
    AudioMixer mixer{[] {
        AudioMixer::Options o;
        o.contentDir = CORVANE_CONTENT_DIR;
        return o;
    }()};
    ASSERT_TRUE(mixer.DeviceOpen());
    AudioPlayer player{mixer};

    const auto win = mixer.LoadClip("Win");
    const auto click = mixer.LoadClip("Click");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(win->Prepared());
    player.SetClip(win);
    player.Play();
    EXPECT_TRUE(win->Prepared());
    EXPECT_FALSE(click->Prepared());
    player.PlayOneShot(click);
    EXPECT_TRUE(click->Prepared());
}

TEST(AudioDevice, WithoutADeviceOneWarningAndPlayersStillKeepState) {
    AudioDriverScope driver("corvane-no-such-driver");
    LogCapture log;
    AudioMixer mixer;
    EXPECT_FALSE(mixer.DeviceOpen());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text.rfind("Audio: no audio device (", 0), 0u) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains("); the game continues without sound"));

    AudioPlayer player{mixer};
    player.SetClip(Testing::ConstantClip(AudioClip::kSampleRate / 10, 0.5f));  // 0.1 s
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    mixer.Update(0.05f);
    EXPECT_TRUE(player.IsPlaying());
    mixer.Update(0.06f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace Platform
