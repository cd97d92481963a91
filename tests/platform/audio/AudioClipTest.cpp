#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(CORVANE_CONTENT_DIR) / "sounds";

struct ContentSound {
    const char* name;
    float seconds;
};

class ContentSoundTest : public ::testing::TestWithParam<ContentSound> {};

TEST_P(ContentSoundTest, KnowsItsLengthAtLoadAndConvertsToMixerFormatOnPrepare) {
    const ContentSound c = GetParam();
    std::string error;
    const auto clip = AudioClip::Load(kSounds / (std::string(c.name) + ".wav"), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_NEAR(clip->LengthSeconds(), c.seconds, 0.002f);
    EXPECT_FALSE(clip->Prepared()) << "loading alone must not convert";
    EXPECT_TRUE(clip->Samples().empty());

    const int64_t frames = clip->Frames();
    clip->Prepare();
    ASSERT_TRUE(clip->Prepared());
    EXPECT_EQ(clip->Frames(), frames) << "the length known at load is the converted length";
    EXPECT_EQ(clip->Samples().size(), static_cast<size_t>(frames) * 2);

    float peak = 0.0f;
    bool sidesEqual = true;
    const auto s = clip->Samples();
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        peak = std::max(peak, std::abs(s[i]));
        sidesEqual = sidesEqual && s[i] == s[i + 1];
    }
    EXPECT_GT(peak, 0.1f);  // audible
    EXPECT_LT(peak, 1.0f);  // not clipped
    EXPECT_TRUE(sidesEqual) << "a mono file should sound the same on both sides";
}

INSTANTIATE_TEST_SUITE_P(Content, ContentSoundTest,
                         ::testing::Values(ContentSound{"Win", 0.8f}, ContentSound{"Lose", 0.8f},
                                           ContentSound{"Click", 0.04f},
                                           ContentSound{"Ambient", 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipLoad, AmbientLoopHasNoSeam) {
    const auto clip = AudioClip::Load(kSounds / "Ambient.wav", nullptr);
    ASSERT_NE(clip, nullptr);
    clip->Prepare();
    const auto s = clip->Samples();
    // Across the seam the signal moves no more than it does between neighbouring frames.
    float largestStep = 0.0f;
    for (size_t i = 2; i < s.size(); i += 2)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
    EXPECT_LE(std::abs(s.front() - s[s.size() - 2]), largestStep);
}

// A run that only keeps time (no device, nobody mixing) never pays for a conversion, yet its
// sounds end when they should; the first Mix converts what it is about to sound.
TEST(AudioClipLoad, AClipIsConvertedOnlyWhenAMixNeedsItsSamples) {
    AudioMixer mixer{Testing::OfflineMixer(CORVANE_CONTENT_DIR)};
    AudioPlayer player{mixer};
    const auto win = mixer.LoadClip("Win");  // 0.8 s
    ASSERT_NE(win, nullptr);
    player.SetClip(win);
    player.Play();
    mixer.Update(0.5f);
    EXPECT_TRUE(player.IsPlaying());
    mixer.Update(0.35f);
    EXPECT_FALSE(player.IsPlaying()) << "the length is known without the samples";
    EXPECT_FALSE(win->Prepared());

    const auto lose = mixer.LoadClip("Lose");
    ASSERT_NE(lose, nullptr);
    player.Play();
    std::vector<float> out(2 * 4800);
    mixer.Mix(out.data(), 4800);
    EXPECT_TRUE(win->Prepared());
    EXPECT_FALSE(lose->Prepared()) << "a clip nothing plays stays as it was read";
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f) << "the mix sounds";
}

class BadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("corvane-audio-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir / "sounds");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = dir / "sounds" / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir;
};

// A 16-bit mono PCM file at `rate` whose data chunk claims `claimed` bytes and holds
// `held` bytes of silence.
std::string PcmWav(uint32_t rate, uint32_t claimed, uint32_t held) {
    std::string b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>(v >> (8 * i) & 0xff);
    };
    auto u16 = [&b](uint16_t v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8);
    };
    b += "RIFF";
    u32(36 + held);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);  // bytes a second
    u16(2);         // bytes a frame
    u16(16);        // bits a sample
    b += "data";
    u32(claimed);
    b.append(held, '\0');
    return b;
}

TEST_F(BadFileTest, MissingOrMalformedFilesAreRefusedWithTheirName) {
    struct Case {
        const char* file;
        std::string bytes;  // empty: the file is not written
        const char* problem;
    };
    const Case cases[] = {
        {"Missing.wav", "", "file not found"},
        {"Noise.wav", "this is not a sound at all", "not a readable WAV file"},
        // A RIFF header whose format chunk is cut off.
        {"Cut.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22),
         "cut short: its \"fmt \" chunk claims 16 bytes, 2 follow"},
        // Damaged headers that would size the load by what they claim: 4 GB of samples in
        // a file of 1 KB, a rate that turns 1 KB into 200 MB of samples, or a buffer of a
        // tenth of a second at 2 GHz.
        {"Claims4GB.wav", PcmWav(44100, 0xFFFF0000u, 1000), "cut short"},
        {"Claims4GBWithoutRiff.wav", PcmWav(44100, 0xFFFF0000u, 1000).substr(8), "cut short"},
        {"OneHertz.wav", PcmWav(1, 1000, 1000), "unsupported sample rate 1 Hz"},
        {"TwoGigahertz.wav", PcmWav(2000000000u, 1000, 1000), "unsupported sample rate"},
    };
    for (const Case& c : cases) {
        const auto path = c.bytes.empty() ? dir / "sounds" / c.file : Write(c.file, c.bytes);
        std::string error;
        EXPECT_EQ(AudioClip::Load(path, &error), nullptr) << c.file;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST_F(BadFileTest, MixerCachesClipsByNameAndReportsABadOneOnce) {
    std::filesystem::copy_file(kSounds / "Click.wav", dir / "sounds" / "Tick.wav");
    Write("Broken.wav", "RIFF garbage");
    AudioMixer mixer{Testing::OfflineMixer(dir)};
    LogCapture log;

    const auto tick = mixer.LoadClip("Tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(mixer.LoadClip("Tick"), tick);

    EXPECT_EQ(mixer.LoadClip("Broken"), nullptr);
    EXPECT_EQ(mixer.LoadClip("Broken"), nullptr);
    EXPECT_EQ(mixer.LoadClip("Gone"), nullptr);
    EXPECT_EQ(log.Count("Broken.wav"), 1);
    EXPECT_TRUE(log.Contains((dir / "sounds" / "Gone.wav").string(), LogLevel::Error));
}

// Clip names come from content files and become paths under <content>/sounds: the rule for
// scene names holds for them too. Each bad name below points at a real WAV file outside
// the sounds folder, so only the name check stands between content and that file.
TEST_F(BadFileTest, ClipNamesThatLeaveTheSoundsFolderAreRefusedNamingTheClip) {
    std::filesystem::copy_file(kSounds / "Click.wav", dir / "Outside.wav");
    std::filesystem::create_directories(dir / "sounds" / "ui");
    std::filesystem::copy_file(kSounds / "Click.wav", dir / "sounds" / "ui" / "Tick.wav");
    AudioMixer mixer{Testing::OfflineMixer(dir)};

    const std::string outside = (dir / "Outside").string();
    for (const std::string& name :
         {std::string("../Outside"), outside, std::string("ui/../../Outside"),
          std::string("./ui/Tick"), std::string("ui//Tick"), std::string("ui\\Tick"),
          std::string("ui/Tick/"), std::string()}) {
        SCOPED_TRACE("clip name \"" + name + "\"");
        LogCapture log;
        EXPECT_EQ(mixer.LoadClip(name), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("\"" + name + "\" is not a valid clip name"),
                  std::string::npos)
            << log.Lines()[0].text;
        EXPECT_EQ(mixer.LoadClip(name), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u) << "a refused name is reported once";
    }

    LogCapture log;
    const auto nested = mixer.LoadClip("ui/Tick");
    ASSERT_NE(nested, nullptr) << "a clip in a folder under sounds/ is fine";
    EXPECT_EQ(nested->Name(), "Tick");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace Platform
