// The modules as the splash scene holds them, read through the real content loader and
// set up by the real framework root.

#include "core/TesselManager.h"
#include "modules/ModulesTestSupport.h"
#include "modules/achievements/AchievementManager.h"
#include "modules/colors/ColorManager.h"
#include "modules/levels/LevelsManager.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/savevalues/SaveValues.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/ContentLibrary.h"

using namespace Tessel::Modules;

namespace {

// Every test starts from the loaded Splash scene, so the managers are the ones the content
// describes, reached through their Instance() calls instead of being built by hand.
class ModulesContentTest : public ModulesTest::EngineTest {
protected:
    // The steps depend on each other: the library is filled, then handed to the scene system, and
    // only then can the scene be loaded by name. A fatal assertion here keeps the test body from
    // running on a half-built scene.
    void SetUp() override {
        std::string problems;
        const bool loaded = library.Load(Platform::Engine::Assets(), errors);
        // The errors are joined before the assertion, so that a failed load prints each problem
        // and not just a false.
        for (auto& e : errors)
            problems += e.ToString() + "\n";
        ASSERT_TRUE(loaded) << problems;
        // The scene system gets a pointer to the fixture's own library, which is why the library
        // is a member and not a local of SetUp.
        Platform::Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
        ASSERT_NE(Tessel::Core::TesselManager::Instance(), nullptr);
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
};

TEST_F(ModulesContentTest, SplashSetsUpEveryModuleWithItsData) {
    auto* levels = LevelsSystem::LevelsManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->GetAllLevels(), nullptr);
    EXPECT_EQ(levels->GetAllLevels()->size(), 30u);
    EXPECT_EQ(levels->MainSceneName(), "Game");
    EXPECT_EQ(levels->GetCurrentLevel()->LevelName(), "Level 1");

    auto* wallets = WalletSystem::WalletsManager::Instance();
    ASSERT_NE(wallets, nullptr);
    WalletSystem::Wallet* w = nullptr;
    EXPECT_TRUE(wallets->TryGetWallet("Money", w));
    // Both ways to the main wallet have to give the same object. This must come before the next
    // lookup, which reuses w for the Diamond wallet.
    EXPECT_EQ(wallets->Money(), w);
    EXPECT_TRUE(wallets->TryGetWallet("Diamond", w));

    auto* scores = ScoreSystem::ScoreManager::Instance();
    ASSERT_NE(scores, nullptr);
    ASSERT_NE(scores->MainScore(), nullptr);
    EXPECT_EQ(scores->MainScore()->ScoreID(), "Score");

    auto* colors = ColorSystem::ColorManager::Instance();
    ASSERT_NE(colors, nullptr);
    EXPECT_GE(colors->palettes.size(), 3u);
    EXPECT_NE(colors->GetCurrentPalette(), nullptr);

    auto* achievements = AchievementSystem::AchievementManager::Instance();
    ASSERT_NE(achievements, nullptr);
    ASSERT_EQ(achievements->allAchievements.size(), 1u);
    // The cast gives null unless the content reader built this concrete type. The fatal size check
    // above makes index 0 valid.
    EXPECT_NE(dynamic_cast<AchievementSystem::JumpAchievement*>(achievements->allAchievements[0]),
              nullptr);

    auto* saveValues = Platform::Engine::Scenes().FindFirst<SaveValueSystem::SaveValueManager>();
    ASSERT_NE(saveValues, nullptr);
    EXPECT_EQ(saveValues->saveValues.size(), 3u) << "the two sound switches and the volume";
}

TEST_F(ModulesContentTest, SoundsPlayByNameAndTheAmbientLoopRunsUnderItsSetting) {
    auto* sound = SoundSystem::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    for (const char* name : {"Win", "Lose", "Click"})
        EXPECT_NE(sound->FindSound(name), nullptr) << name;
    ASSERT_NE(sound->sfxAudioSource.Get(), nullptr);
    ASSERT_NE(sound->ambientAudioSource.Get(), nullptr);
    Platform::AudioSource& ambient = *sound->ambientAudioSource;
    Platform::AudioSource& sfx = *sound->sfxAudioSource;

    // Playback is looked at after one engine step, not straight after the scene load.
    Step();
    EXPECT_TRUE(ambient.IsPlaying());
    EXPECT_TRUE(ambient.Loop());
    EXPECT_FALSE(ambient.Mute());
    EXPECT_FALSE(sfx.IsPlaying()) << "the effects player only plays one-shots";

    sound->TryPlay("Win");
    sound->Click();
    // Both sounds are started with no step in between, and each keeps a voice of its own: the
    // second one-shot does not cut off the first, so the count is 2.
    EXPECT_EQ(sfx.Player().ActiveVoiceCount(), 2);

    sound->ambientSettings->Toggle();
    // No step runs after the toggle, so the setting has to reach the audio source within the
    // Toggle call.
    EXPECT_TRUE(ambient.Mute());
    Tessel::Core::TesselManager::Instance()->Save();
    // The fallback passed here is true, so reading false proves that Save wrote the key; a missing
    // key would give true.
    EXPECT_FALSE(Platform::Engine::Store().LoadBool("SaveItemKeyBoolAmbient", true));
    EXPECT_FALSE(log.Contains("Store:", Platform::LogLevel::Warning));
}

// The settings slider's value is the master volume of everything the game plays, and it is
// kept with the other settings.
TEST_F(ModulesContentTest, TheVolumeSettingIsTheMixersMasterVolumeAndIsSaved) {
    auto* sound = SoundSystem::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->volumeSettings, nullptr);
    EXPECT_EQ(sound->volumeSettings->Name(), "VolumeSetting");
    Step();
    EXPECT_FLOAT_EQ(Platform::Engine::Audio().MasterVolume(), 1.0f);
    sound->volumeSettings->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Platform::Engine::Audio().MasterVolume(), 0.3f);
    Tessel::Core::TesselManager::Instance()->Save();
    // The fallback is 1.0, so 0.3 can only come from the stored value.
    EXPECT_FLOAT_EQ(Platform::Engine::Store().LoadFloat("SaveItemKeyFloatVolume", 1.0f), 0.3f);
}

}  // namespace
