/*
 * Drives AudioPlayers on a mixer without a device and compares the mixed samples with exact
 * values. Constant clips reveal the level of a voice, ramp clips its position. Voices advance only
 * when a test calls Mix or Update, so the frames requested in one step decide where the next
 * begins. Blocks are interleaved stereo: the left sample of frame n is at index 2n.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

using Testing::ConstantClip;
using Testing::RampClip;

constexpr int kFrames = 480;  // 10 ms of audio: long enough to see, short to mix

class AudioMixTest : public ::testing::Test {
protected:
    // The buffer starts at -9, outside the clamped output range, so a sample that Mix leaves
    // unwritten cannot pass for silence or sound.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(frames * AudioMixer::kChannels, -9.0f);
        mixer.Mix(out.data(), frames);
        return out;
    }
    // Frames at the start of a block that carry sound, and checks the gap after them is
    // silent: a voice plays as one run, never in pieces.
    static int SoundingFrames(const std::vector<float>& out) {
        int n = 0;
        while (n * 2 < static_cast<int>(out.size()) && out[2 * n] != 0.0f)
            ++n;
        for (size_t i = n * 2; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0.0f) << "sample " << i;
        return n;
    }

    // Must be declared before the player, which is built on it and is destroyed first.
    AudioMixer mixer{Testing::OfflineMixer()};
    AudioPlayer player{mixer};
};

TEST_F(AudioMixTest, OneShotLevelIsPlayerVolumeTimesScale) {
    struct Case {
        float volume, scale, expected;
    };
    // The clip's own level is 0.8, so the first row gives 1 * 0.5 * 0.8 = 0.4. In the last row a
    // negative scale yields silence, not an inverted signal.
    for (Case c : {Case{1.0f, 0.5f, 0.4f}, Case{0.5f, 1.0f, 0.4f}, Case{0.5f, 0.5f, 0.2f},
                   Case{1.0f, 0.0f, 0.0f}, Case{2.0f, -1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " scale " << c.scale);
        player.Stop();
        player.SetVolume(c.volume);
        player.PlayOneShot(ConstantClip(kFrames, 0.8f), c.scale);
        for (float s : Mix(kFrames))
            ASSERT_FLOAT_EQ(s, c.expected);
    }
}

TEST_F(AudioMixTest, OverlappingVoicesSumAndEarlierOnesContinue) {
    player.SetClip(ConstantClip(kFrames, 0.1f));
    player.Play();
    player.PlayOneShot(ConstantClip(kFrames, 0.2f));
    auto out = Mix(kFrames / 2);
    EXPECT_FLOAT_EQ(out.front(), 0.3f);
    EXPECT_FLOAT_EQ(out.back(), 0.3f);

    player.PlayOneShot(ConstantClip(kFrames, 0.2f));  // starts half way through the others
    EXPECT_EQ(player.ActiveVoiceCount(), 3);
    EXPECT_TRUE(player.IsPlaying());
    out = Mix(kFrames);
    // The first two voices have 240 of their 480 frames left, so the sum is 0.1 + 0.2 + 0.2 = 0.5
    // up to frame 239, at index 478. From frame 240, at index 480, the late voice plays alone, and
    // it ends exactly with the block.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[kFrames - 2], 0.5f);  // last frame of the first two
    EXPECT_FLOAT_EQ(out[kFrames], 0.2f);      // only the late one-shot is left
    EXPECT_EQ(player.ActiveVoiceCount(), 0);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AudioMixTest, VoicesOfSeveralPlayersSumAndOutputIsClamped) {
    AudioPlayer other{mixer};
    player.PlayOneShot(ConstantClip(kFrames, 0.7f));
    other.PlayOneShot(ConstantClip(kFrames, 0.2f));
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.9f);
    // One frame has been mixed and all the voices still run, so the sum would be 0.7 + 0.2 + 0.6 =
    // 1.5 without the clamp.
    other.PlayOneShot(ConstantClip(kFrames, 0.6f));
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f);
}

TEST_F(AudioMixTest, PitchScalesPlaybackLength) {
    struct Case {
        float pitch;
        int frames;
    };
    for (Case c : {Case{1.0f, kFrames}, Case{2.0f, kFrames / 2}, Case{0.5f, kFrames * 2},
                   Case{4.0f, kFrames / 4}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        player.SetPitch(c.pitch);
        player.PlayOneShot(ConstantClip(kFrames, 0.5f));
        // The block of 1440 frames is longer than the slowest row's 960, so each voice ends inside
        // it and the silence after it is checked too.
        EXPECT_EQ(SoundingFrames(Mix(kFrames * 3)), c.frames);
        EXPECT_EQ(player.ActiveVoiceCount(), 0);
    }
}

TEST_F(AudioMixTest, PitchResamplesAndChangesRunningVoices) {
    player.SetClip(RampClip(kFrames));
    player.SetPitch(0.5f);
    player.Play();
    auto out = Mix(4);
    // Half speed reads between frames: 0, 0.5, 1, 1.5 frames in.
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(out[2 * k], 0.5f * k / kFrames) << k;

    // Four output frames at half speed have moved the voice 4 * 0.5 = 2 frames. At double speed
    // the next three read frames 2, 4 and 6, which leaves it at 8.
    player.SetPitch(2.0f);  // the running voice is now at frame 2
    out = Mix(3);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(out[2 * k], (2.0f + 2.0f * k) / kFrames) << k;
    // Frames 8 .. kFrames-1 remain at two per output frame.
    EXPECT_EQ(SoundingFrames(Mix(kFrames)), (kFrames - 8) / 2);
}

TEST_F(AudioMixTest, PitchIsClampedToAPositiveRange) {
    struct Case {
        float requested, kept;
    };
    // Requests outside the range take the nearer bound, while NaN, which has no nearer bound,
    // becomes the normal pitch of 1.
    for (Case c : {Case{0.0f, AudioPlayer::kMinPitch}, Case{-2.0f, AudioPlayer::kMinPitch},
                   Case{100.0f, AudioPlayer::kMaxPitch}, Case{1.5f, 1.5f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        player.SetPitch(c.requested);
        EXPECT_EQ(player.Pitch(), c.kept) << c.requested;
    }
}

TEST_F(AudioMixTest, MutedVoicesAreSilentButKeepAdvancing) {
    player.SetClip(RampClip(kFrames));
    player.Play();
    player.SetMute(true);
    for (float s : Mix(kFrames / 2))
        ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(player.IsPlaying());

    player.SetMute(false);
    auto out = Mix(kFrames);
    // The ramp's value is its frame over 480, so 0.5 means frame 240: the muted half was played
    // through, not held back.
    EXPECT_FLOAT_EQ(out[0], 0.5f);  // resumes where the silent voice had got to
    EXPECT_EQ(SoundingFrames(out), kFrames / 2);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AudioMixTest, GroupMuteAndVolumeReachOnlyThePlayersOfThatGroup) {
    AudioPlayer ambient{mixer};
    ambient.SetGroup(MixerGroup::Ambient);
    struct Case {
        bool effectsMuted;
        float effectsVolume;
        float expected;  // effects at 0.25 on both sides, ambient at 0.125
    };
    // The player is never given a group, yet the Effects settings govern it, so that is the
    // default. Half volume gives 0.125 + 0.125 = 0.25, and a volume of 3 sounds like 1.
    for (Case c : {Case{false, 1.0f, 0.375f}, Case{true, 1.0f, 0.125f}, Case{false, 0.5f, 0.25f},
                   Case{false, 3.0f, 0.375f}}) {
        SCOPED_TRACE(testing::Message()
                     << "muted " << c.effectsMuted << " volume " << c.effectsVolume);
        player.Stop();
        ambient.Stop();
        mixer.SetGroupMute(MixerGroup::Effects, c.effectsMuted);
        mixer.SetGroupVolume(MixerGroup::Effects, c.effectsVolume);
        player.PlayOneShot(ConstantClip(kFrames, 0.25f));
        ambient.PlayOneShot(ConstantClip(kFrames, 0.125f));
        for (float s : Mix(kFrames))
            ASSERT_FLOAT_EQ(s, c.expected);
    }
    // A muted group's voices keep time: unmuting mid-clip sounds the rest, not the start.
    player.Stop();
    ambient.Stop();
    mixer.SetGroupVolume(MixerGroup::Effects, 1.0f);
    mixer.SetGroupMute(MixerGroup::Effects, true);
    player.PlayOneShot(ConstantClip(kFrames, 0.25f));
    Mix(kFrames / 2);
    mixer.SetGroupMute(MixerGroup::Effects, false);
    EXPECT_EQ(SoundingFrames(Mix(kFrames)), kFrames / 2);
}

TEST_F(AudioMixTest, TheMasterVolumeScalesEveryGroupAndClamps) {
    AudioPlayer ambient{mixer};
    ambient.SetGroup(MixerGroup::Ambient);
    mixer.SetGroupVolume(MixerGroup::Effects, 0.5f);
    struct Case {
        float master;
        float stored;
        float expected;  // effects 0.5 at half group volume, ambient 0.25 at full
    };
    // At full master the sum is 0.5 * 0.5 + 0.25 = 0.5, and the other rows scale that. NaN is
    // stored as 0 and so gives silence, unlike a NaN pitch, which becomes 1.
    for (Case c :
         {Case{1.0f, 1.0f, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{0.0f, 0.0f, 0.0f},
          Case{-1.0f, 0.0f, 0.0f}, Case{2.0f, 1.0f, 0.5f}, Case{std::nanf(""), 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "master " << c.master);
        player.Stop();
        ambient.Stop();
        mixer.SetMasterVolume(c.master);
        EXPECT_FLOAT_EQ(mixer.MasterVolume(), c.stored);
        player.PlayOneShot(ConstantClip(kFrames, 0.5f));
        ambient.PlayOneShot(ConstantClip(kFrames, 0.25f));
        for (float s : Mix(kFrames))
            ASSERT_FLOAT_EQ(s, c.expected);
    }
    EXPECT_FLOAT_EQ(mixer.GroupVolume(MixerGroup::Effects), 0.5f) << "groups keep their own";
}

TEST_F(AudioMixTest, LoopWrapsUntilTurnedOff) {
    player.SetClip(RampClip(kFrames));
    player.SetLoop(true);
    player.Play();
    // Its level of zero leaves the ramp's samples untouched. If it looped it would still be
    // counted as a second voice below.
    player.PlayOneShot(ConstantClip(kFrames / 4, 0.0f));  // one-shots never loop
    // Two and a half passes, 1200 frames: frame 480 must read 0 again, and the voice stops half
    // way through its third pass.
    const auto out = Mix(kFrames * 5 / 2);
    for (int k = 0; k < kFrames * 5 / 2; ++k) {
        ASSERT_FLOAT_EQ(out[2 * k], static_cast<float>(k % kFrames) / kFrames) << k;
    }
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.ActiveVoiceCount(), 1);

    player.SetLoop(false);  // finishes the pass it is in
    // The 240 frames left of the third pass are just enough to end the voice.
    Mix(kFrames / 2);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AudioMixTest, PlayRestartsStopEndsAllAndNewClipEndsMainVoice) {
    player.SetClip(RampClip(kFrames));
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    Mix(kFrames / 2);
    // Time is the position in the clip in seconds: 240 frames over the sample rate.
    EXPECT_NEAR(player.Time(), 0.5f * kFrames / AudioClip::kSampleRate, 1e-6f);
    player.Play();
    EXPECT_EQ(player.Time(), 0.0f);
    EXPECT_FLOAT_EQ(Mix(2)[2], 1.0f / kFrames);  // second ramp frame again

    player.PlayOneShot(ConstantClip(kFrames, 0.5f));
    player.Stop();
    EXPECT_EQ(player.ActiveVoiceCount(), 0);
    for (float s : Mix(8))
        ASSERT_EQ(s, 0.0f);

    player.Play();
    player.PlayOneShot(ConstantClip(kFrames, 0.5f));
    // Only the main voice ends with its clip; the one-shot keeps playing and is the one voice
    // left.
    player.SetClip(ConstantClip(kFrames, 0.1f));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.ActiveVoiceCount(), 1);
}

TEST_F(AudioMixTest, PlayWithoutClipAndNullOneShotDoNothing) {
    LogCapture log;
    player.Play();
    player.PlayOneShot(nullptr);
    EXPECT_EQ(player.ActiveVoiceCount(), 0);
    EXPECT_TRUE(log.Contains("PlayOneShot was called without a clip", LogLevel::Warning));
}

TEST_F(AudioMixTest, FullOneShotPoolReplacesTheOldest) {
    // The odd level marks this voice: if any other were replaced, the last sum would be 0.01
    // short. The sums must also stay within the clamp at 1, so this test needs other levels if
    // kMaxOneShots goes above 50.
    player.PlayOneShot(ConstantClip(kFrames, 0.01f));  // the oldest, and the only 0.01
    for (int i = 1; i < AudioPlayer::kMaxOneShots; ++i) {
        player.PlayOneShot(ConstantClip(kFrames, 0.02f));
    }
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.01f + 0.02f * (AudioPlayer::kMaxOneShots - 1));
    player.PlayOneShot(ConstantClip(kFrames, 0.02f));
    EXPECT_EQ(player.ActiveVoiceCount(), AudioPlayer::kMaxOneShots);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.02f * AudioPlayer::kMaxOneShots);
}

TEST_F(AudioMixTest, UpdateAdvancesVoicesWhenNoDeviceMixes) {
    player.SetClip(ConstantClip(AudioClip::kSampleRate / 2, 0.5f));  // 0.5 s
    player.SetPitch(2.0f);
    player.Play();
    // Six updates make 0.1 s, which at pitch 2 is 0.2 s of the clip. The 0.15 s that follow add
    // 0.3 s and reach its end at 0.5 s.
    for (int i = 0; i < 6; ++i)
        mixer.Update(1.0f / 60.0f);
    EXPECT_NEAR(player.Time(), 0.2f, 1e-4f);
    mixer.Update(0.15f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST(AudioPlayerLifetime, PlayersComeAndGoAndMayOutliveTheMixer) {
    // Both are on the heap so that the test can destroy the mixer first, the reverse of the
    // fixture's order.
    auto mixer = std::make_unique<AudioMixer>(Testing::OfflineMixer());
    auto survivor = std::make_unique<AudioPlayer>(*mixer);
    {
        AudioPlayer brief{*mixer};
        brief.PlayOneShot(ConstantClip(kFrames, 0.5f));
        EXPECT_EQ(mixer->PlayerCount(), 2);
    }
    EXPECT_EQ(mixer->PlayerCount(), 1);
    std::vector<float> out(2 * kFrames);
    mixer->Mix(out.data(), kFrames);
    EXPECT_EQ(out[0], 0.0f);  // the destroyed player's one-shot went with it

    survivor->SetClip(ConstantClip(kFrames, 0.5f));
    survivor->Play();
    // From here the player has no mixer, yet its setters and state must go on working.
    mixer.reset();
    survivor->SetVolume(0.5f);
    EXPECT_TRUE(survivor->IsPlaying());
    EXPECT_EQ(survivor->Volume(), 0.5f);
}

}  // namespace
}  // namespace Platform
