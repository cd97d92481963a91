// The action button's common click behaviour: the click sound on the sound module's
// effects player before any action, for every action type, unless the button's
// clickSound is off; and the "Clicked on" line of its debugMode.

#include <gtest/gtest.h>

#include <string>

#include "modules/sound/SoundData.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/EnumNames.h"
#include "platform/ui/Button.h"
#include "ui/UiTestSupport.h"
#include "ui/actions/ActionButton.h"

namespace {

using Tessel::Modules::SoundSystem::SoundData;
using Tessel::Modules::SoundSystem::SoundManager;
using Tessel::Modules::WalletSystem::Wallet;
using Tessel::Modules::WalletSystem::WalletsManager;
using Tessel::UI::ActionButton;
using Type = ActionButton::ActionButtonType;

constexpr Type kEveryType[] = {
    Type::None,        Type::StartGame,         Type::Pause,      Type::UnPause,
    Type::RestartGame, Type::OpenPrivacyPolicy, Type::RestoreIAP, Type::WinGame,
    Type::LoseGame,    Type::AddMoney,          Type::AddDiamond, Type::AddScore,
    Type::TestAsk,     Type::TestNotification,
};

class ActionButtonTest : public UiTest::UiTest {
protected:
    // The sound module with its click sound (no random pitch) on an effects player, and a
    // money wallet; no game manager, ask or notification module, so the actions that need
    // them warn and do nothing else, and the only sound a click makes is the click.
    void SetUp() override {
        auto& click = ModulesTest::AddAsset<SoundData>("Sound Click");
        click.soundName = "Click";
        click.clip = "Click";
        click.randomPitch = false;
        auto obj = Platform::GameObject::Create("SoundManager");
        sound = &obj->AddComponent<SoundManager>();
        auto sfxObj = Platform::GameObject::Create("Sfx");
        sfx = &sfxObj->AddComponent<Platform::AudioSource>();
        sfx->playOnAwake = false;
        obj->AddChild(std::move(sfxObj));
        sound->sfxAudioSource = sfx;
        sound->click = &click;
        sound->allSounds = {&click};
        Wake(std::move(obj));
        sound->Setup(nullptr);

        money = &ModulesTest::AddAsset<Wallet>("Money");
        money->walletID = "Money";
        money->startAmount = 0;
        auto& wallets = ModulesTest::AddLive<WalletsManager>("Wallets");
        wallets.wallets = {money};
        wallets.Setup(nullptr);
        Step();
    }

    ActionButton& Make(Type type, bool clickSound) {
        auto o = Element("Button " + Platform::EnumName(type));
        o->AddComponent<Platform::Button>();
        auto& b = o->AddComponent<ActionButton>();
        b.type = type;
        b.clickSound = clickSound;
        Wake(std::move(o));
        return b;
    }
    static void Press(ActionButton& b) { b.GetComponent<Platform::Button>()->Click(); }
    int Sounding() { return sfx->Player().ActiveVoiceCount(); }

    SoundManager* sound = nullptr;
    Platform::AudioSource* sfx = nullptr;
    Wallet* money = nullptr;
};

TEST_F(ActionButtonTest, EveryTypePlaysTheClickOnceAndNoneWhenClickSoundIsOff) {
    for (bool clickSound : {true, false}) {
        for (Type type : kEveryType) {
            SCOPED_TRACE(Platform::EnumName(type) + (clickSound ? " with" : " without") +
                         " click sound");
            ActionButton& b = Make(type, clickSound);
            sfx->Player().Stop();
            ASSERT_EQ(Sounding(), 0);
            Press(b);
            EXPECT_EQ(Sounding(), clickSound ? 1 : 0);
            Platform::Destroy(&b.GetGameObject());
            Step();
        }
    }
}

TEST_F(ActionButtonTest, TheActionRunsWithOrWithoutTheSound) {
    // Money is found: the grant follows the click either way.
    for (bool clickSound : {true, false}) {
        ActionButton& b = Make(Type::AddMoney, clickSound);
        const int before = money->CurrentAmount();
        sfx->Player().Stop();
        Press(b);
        EXPECT_EQ(money->CurrentAmount(), before + 10);
        EXPECT_EQ(Sounding(), clickSound ? 1 : 0);
    }
    // No "Diamond" wallet: the click sound, and nothing else.
    ActionButton& diamond = Make(Type::AddDiamond, true);
    sfx->Player().Stop();
    log.Clear();
    Press(diamond);
    EXPECT_EQ(Sounding(), 1);
    EXPECT_EQ(money->CurrentAmount(), 20);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ActionButtonTest, ANoneButtonOnlyClicksAndLogsWhenItsDebugModeIsOn) {
    for (bool debugMode : {false, true}) {
        ActionButton& b = Make(Type::None, true);
        b.debugMode = debugMode;
        sfx->Player().Stop();
        log.Clear();
        Press(b);
        EXPECT_EQ(Sounding(), 1);
        EXPECT_EQ(money->CurrentAmount(), 0);
        EXPECT_EQ(log.Contains("Clicked on Button None", Platform::LogLevel::Info), debugMode);
        EXPECT_EQ(log.Lines().size(), debugMode ? 1u : 0u);
    }
}

// Without the sound module a click still runs its action, silently.
TEST_F(ActionButtonTest, WithoutTheSoundModuleTheClickIsSilentAndTheActionRuns) {
    Platform::Destroy(&sound->GetGameObject());
    Step();
    ASSERT_EQ(SoundManager::Instance(), nullptr);
    ActionButton& b = Make(Type::AddMoney, true);
    log.Clear();
    Press(b);
    EXPECT_EQ(money->CurrentAmount(), 10);
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
