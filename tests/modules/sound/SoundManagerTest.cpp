/*
 * Checks that the sound module plays sounds through its effects player, keeps the ambient track
 * looping and passes the saved settings on to the players and the mixer. Build assembles the
 * module with two players and two on/off settings, wakes it and calls Setup. Saved settings take
 * effect on the first Step, and later changes arrive at once through the settings' events. Tests
 * that care about a saved value therefore write it to the store before Build.
 */
#include "modules/sound/SoundManager.h"

#include <algorithm>
#include <string>

#include "modules/ModulesTestSupport.h"
#include "modules/savevalues/SaveValues.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

using namespace Tessel::Modules::SoundSystem;
using Tessel::Modules::SaveValueSystem::SaveValueBool;
using Tessel::Modules::SaveValueSystem::SaveValueFloat;

namespace {

class SoundManagerTest : public ModulesTest::EngineTest {
protected:
    // Adds a sound asset. The asset name appears in warnings, while TryPlay and FindSound go by
    // soundName, so the two are given separately.
    SoundData& Sound(const std::string& asset, const std::string& name, const std::string& clip) {
        auto& s = ModulesTest::AddAsset<SoundData>(asset);
        s.soundName = name;
        s.clip = clip;
        return s;
    }

    // The module as the splash scene holds it: two players beneath it, both settings and
    // the sounds; woken and set up, not yet started.
    SoundManager& Build(std::vector<SoundData*> sounds) {
        ambientSetting = &ModulesTest::AddAsset<SaveValueBool>("Ambient");
        ambientSetting->itemID = "Ambient";
        sfxSetting = &ModulesTest::AddAsset<SaveValueBool>("Sfx");
        sfxSetting->itemID = "Sfx";
        // Loads the saved switch, so a value written to the store after this point would not be
        // seen.
        ambientSetting->Setup();
        sfxSetting->Setup();

        auto obj = Platform::GameObject::Create("SoundManager");
        auto& m = obj->AddComponent<SoundManager>();
        auto sfxObj = Platform::GameObject::Create("Sfx");
        sfx = &sfxObj->AddComponent<Platform::AudioSource>();
        // Both players start silent, so whatever is playing later was started by the module.
        sfx->playOnAwake = false;
        auto ambObj = Platform::GameObject::Create("Ambient");
        ambient = &ambObj->AddComponent<Platform::AudioSource>();
        ambient->clip = "Ambient";
        ambient->playOnAwake = false;
        // The children are moved into the parent, but the components stay where they are in
        // memory, so sfx and ambient remain valid.
        obj->AddChild(std::move(sfxObj));
        obj->AddChild(std::move(ambObj));
        m.sfxAudioSource = sfx;
        m.ambientAudioSource = ambient;
        m.allSounds = std::move(sounds);
        m.ambientSettings = ambientSetting;
        m.sfxSoundSettings = sfxSetting;
        // Joining the scene wakes the module, so its players, sounds and settings are assigned
        // first.
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        m.Setup(nullptr);
        return m;
    }

    SaveValueBool* ambientSetting = nullptr;
    SaveValueBool* sfxSetting = nullptr;
    Platform::AudioSource* sfx = nullptr;
    Platform::AudioSource* ambient = nullptr;
};

TEST_F(SoundManagerTest, SetupStartsTheAmbientLoopAndStartAppliesBothSettings) {
    Platform::Engine::Store().SaveBool("SaveItemKeyBoolSfx", false);
    SoundManager& m = Build({});
    EXPECT_EQ(SoundManager::Instance(), &m);
    EXPECT_TRUE(ambient->IsPlaying());
    EXPECT_TRUE(ambient->Loop());
    EXPECT_TRUE(ambient->PlayOnAwake());
    EXPECT_FALSE(sfx->Mute()) << "settings are applied before the first frame, not at set-up";

    Step();
    EXPECT_TRUE(sfx->Mute());
    EXPECT_FALSE(ambient->Mute());

    // No Step follows: the change goes straight through the setting's event. A setting that is on
    // means the player is not muted.
    ambientSetting->SetValue(false);
    EXPECT_TRUE(ambient->Mute());
    EXPECT_TRUE(ambient->IsPlaying()) << "muting never stops the track";
    sfxSetting->Toggle();
    EXPECT_FALSE(sfx->Mute());
}

// The settings reach the mixer groups, so engine pieces that play on a group (a feedback
// set's sound) are silenced by the same switch as the module's own players.
TEST_F(SoundManagerTest, TheSettingsMuteTheirMixerGroups) {
    using Platform::MixerGroup;
    Platform::AudioMixer& mixer = Platform::Engine::Audio();
    Platform::Engine::Store().SaveBool("SaveItemKeyBoolSfx", false);
    Build({});
    // The ambient player is in its group already after Setup, before any setting is applied.
    EXPECT_EQ(ambient->Player().Group(), MixerGroup::Ambient);
    Step();
    EXPECT_TRUE(mixer.GroupMute(MixerGroup::Effects));
    EXPECT_FALSE(mixer.GroupMute(MixerGroup::Ambient));
    sfxSetting->Toggle();
    EXPECT_FALSE(mixer.GroupMute(MixerGroup::Effects));
    ambientSetting->SetValue(false);
    EXPECT_TRUE(mixer.GroupMute(MixerGroup::Ambient));
    EXPECT_FALSE(mixer.GroupMute(MixerGroup::Effects));
}

// The volume setting is the mixer's master volume: the saved value is applied before the
// first frame, and every later change (the settings slider) reaches the mixer at once.
TEST_F(SoundManagerTest, TheVolumeSettingDrivesTheMasterVolumeFromTheSavedValue) {
    Platform::AudioMixer& mixer = Platform::Engine::Audio();
    struct Case {
        float min, max, saved, expected;
    };
    // Gives each pass its own asset name, though all passes share the item ID and so the same
    // store key.
    int n = 0;
    // The value is mapped from its range to 0..1: 5 in 0..10 gives 0.5, and 3 in 2..4 gives (3 -
    // 2) / (4 - 2) = 0.5. The last case checks that a saved 0 means silence and is not taken for a
    // missing value.
    for (Case c :
         {Case{0, 1, 0.25f, 0.25f}, Case{0, 10, 5, 0.5f}, Case{2, 4, 3, 0.5f}, Case{0, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.saved);
        Platform::Engine::Store().SaveFloat("SaveItemKeyFloatVolume", c.saved);
        // The previous pass ends with the volume at 0, so it is put back to 1 to show that Setup
        // alone does not apply the setting.
        mixer.SetMasterVolume(1.0f);
        auto& volume = ModulesTest::AddAsset<SaveValueFloat>("Volume" + std::to_string(++n));
        volume.itemID = "Volume";
        volume.minValue = c.min;
        volume.maxValue = c.max;
        volume.Setup();
        auto& m = ModulesTest::AddLive<SoundManager>();
        m.volumeSettings = &volume;
        m.Setup(nullptr);
        EXPECT_FLOAT_EQ(mixer.MasterVolume(), 1.0f) << "applied before the first frame";
        Step();
        EXPECT_FLOAT_EQ(mixer.MasterVolume(), c.expected);
        volume.SetValue(c.max);
        EXPECT_FLOAT_EQ(mixer.MasterVolume(), 1.0f);
        volume.SetValue(c.min);
        EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.0f);
        // The manager is removed before the next pass adds its own, with a frame for the removal
        // to take effect.
        Platform::Destroy(&m.GetGameObject());
        Step();
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SoundManagerTest, AVolumeSettingWithoutARangeKeepsFullVolumeAndWarnsOnce) {
    auto& volume = ModulesTest::AddAsset<SaveValueFloat>("FlatVolume");
    volume.itemID = "Flat";
    // With equal ends the range is zero, and mapping a value onto it would divide by zero.
    volume.minValue = volume.maxValue = 0.5f;
    volume.Setup();
    SoundManager& m = Build({});
    m.volumeSettings = &volume;
    // Build has already run Setup without a volume setting, so Setup is run again to pick this one
    // up.
    m.Setup(nullptr);
    Step();
    // Gives the module another chance to warn; the count below shows that it stays at one.
    volume.SetValue(0.5f);
    EXPECT_FLOAT_EQ(Platform::Engine::Audio().MasterVolume(), 1.0f);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(log.Contains("FlatVolume", Platform::LogLevel::Warning));
}

TEST_F(SoundManagerTest, WithEffectsOffAWinStillPlaysOnTheMutedPlayer) {
    SoundData& win = Sound("WinSound", "Win", "Win");
    SoundManager& m = Build({&win});
    sfxSetting->SetValue(false);
    Step();
    // A muted player still starts the sound and counts it as a voice, so switching effects back on
    // does not need to restart it.
    m.TryPlay("Win");
    EXPECT_TRUE(sfx->Mute());
    EXPECT_EQ(sfx->Player().ActiveVoiceCount(), 1);
    sfxSetting->SetValue(true);
    m.TryPlay("Win");
    EXPECT_FALSE(sfx->Mute());
    // No frame has passed since the first play, so both voices are still active.
    EXPECT_EQ(sfx->Player().ActiveVoiceCount(), 2) << "earlier sounds go on playing";
}

TEST_F(SoundManagerTest, RandomPitchStaysInRangeAndIsLeftForTheNextSound) {
    SoundData& win = Sound("WinSound", "Win", "Win");
    SoundData& click = Sound("ClickSound", "Click", "Click");
    click.randomPitch = false;
    SoundManager& m = Build({&win, &click});
    m.click = &click;

    // Both start outside the allowed range on the wrong side, so the first draw replaces them.
    float lowest = 2.0f, highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        m.TryPlay("Win");
        const float p = sfx->Pitch();
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    EXPECT_GE(lowest, 0.75f);
    EXPECT_LE(highest, 1.25f);
    // The spread is checked as well as the limits. The outer tenths of the range begin at 0.8 and
    // 1.2; with uniform draws, the chance that 300 of them all miss one such tenth is 0.9 to the
    // power 300, which is negligible.
    EXPECT_LT(lowest, 0.8f);
    EXPECT_GT(highest, 1.2f);

    // Click has random pitch off, so it leaves the pitch alone instead of resetting it to 1 and
    // plays at whatever the last Win drew.
    const float left = sfx->Pitch();
    m.Click();
    EXPECT_FLOAT_EQ(sfx->Pitch(), left);
}

TEST_F(SoundManagerTest, UnknownInactiveOrClipLessSoundsPlayNothingAndLogNothing) {
    // This sound has a usable clip, so being inactive is the sole reason it stays quiet.
    SoundData& off = Sound("OffSound", "Off", "Win");
    off.isActive = false;
    SoundData& silent = Sound("SilentSound", "Silent", "");
    SoundManager& m = Build({&off, &silent});
    // Drops anything logged while building, so the final check covers the play calls alone.
    log.Clear();
    m.TryPlay("Nope");
    m.TryPlay("Off");
    m.TryPlay("Silent");
    m.PlaySound(nullptr);
    m.Click();  // no click set
    EXPECT_EQ(sfx->Player().ActiveVoiceCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManagerTest, ASharedNameKeepsTheFirstSoundAndWarnsAboutTheSecond) {
    SoundData& first = Sound("WinA", "Win", "Win");
    SoundData& second = Sound("WinB", "Win", "Lose");
    SoundManager& m = Build({&first, &second});
    // The name keeps pointing at the first sound in list order, and the warning names the asset of
    // the one left out.
    EXPECT_EQ(m.FindSound("Win"), &first);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(log.Contains("WinB", Platform::LogLevel::Warning));
}

TEST_F(SoundManagerTest, DisablingUnsubscribesForGood) {
    SoundManager& m = Build({});
    Step();
    m.SetEnabled(false);
    // Enabling again does not subscribe again, so the switch no longer reaches the player, which
    // keeps the unmuted state from the first frame.
    m.SetEnabled(true);
    ambientSetting->SetValue(false);
    EXPECT_FALSE(ambient->Mute());
}

TEST_F(SoundManagerTest, DisablingAlsoLetsGoOfTheVolumeSetting) {
    auto& volume = ModulesTest::AddAsset<SaveValueFloat>("Volume");
    volume.itemID = "Volume";
    volume.Setup();
    SoundManager& m = Build({});
    m.volumeSettings = &volume;
    m.Setup(nullptr);
    // Start subscribes and applies the settings, so the module must run a frame before disabling
    // has anything to undo.
    Step();
    m.SetEnabled(false);
    volume.SetValue(0.5f);
    EXPECT_FLOAT_EQ(Platform::Engine::Audio().MasterVolume(), 1.0f);
}

TEST_F(SoundManagerTest, SoundDataPlayUsesTheModulesEffectsPlayer) {
    SoundData& lose = Sound("LoseSound", "Lose", "Lose");
    Build({});
    // The asset finds the module by itself; the test passes it no manager or player.
    lose.Play();
    EXPECT_EQ(sfx->Player().ActiveVoiceCount(), 1);
    EXPECT_EQ(ambient->Player().ActiveVoiceCount(), 1) << "only its own loop";
}

TEST_F(SoundManagerTest, WithoutTheModuleSoundDataPlaySaysSoOncePerRun) {
    SoundData& lose = Sound("LoseSound", "Lose", "Lose");
    SoundData& win = Sound("WinSound", "Win", "Win");
    // Build is not called, so no module exists. Three plays from two different assets give one
    // warning, which shows that the once is shared and not kept per asset.
    lose.Play();
    win.Play();
    lose.Play();
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(log.Contains("SoundData: no SoundManager in the scene, no sound is played",
                             Platform::LogLevel::Warning));
}

}  // namespace
