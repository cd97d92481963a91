// The shipped framework root and level scene, loaded through the real content reader:
// the level's screens follow the game state, and its buttons are tapped where the
// toolkit places them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameManager.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/actions/ActionButton.h"
#include "ui/ask/AskManager.h"
#include "ui/ask/AskPopup.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

using Tessel::Core::GameManager;
using Tessel::Core::GameState;
using Tessel::UI::MenuSystem::Menu;
using Tessel::UI::MenuSystem::MenuManager;

namespace {

// The tests drive the shipped scenes with pointer and key input and read the result from the
// managers, so they depend on the object paths and menu names in the content.
class GameSceneUiTest : public CoreTest::EngineTest {
protected:
    void SetUp() override {
        // Describe() runs only when the assertion fails, and by then Load has filled the error
        // list.
        ASSERT_TRUE(library.Load(Platform::Engine::Assets(), errors)) << Describe();
        Platform::Engine::Scenes().SetSource(&library);
        // The framework root first, as a run starts, then the level.
        ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
        Step();
        ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));
        Step(2);
    }
    std::string Describe() const {
        std::string s;
        for (auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }
    // A menu counts as open only when the manager knows its name, its own flag is set and its
    // object is active in the hierarchy. A missing manager or an unknown name also gives false, so
    // only a true result shows that the menu exists.
    bool IsOpen(const std::string& name) {
        Menu* menu = nullptr;
        return MenuManager::Instance() && MenuManager::Instance()->TryGetMenu(name, menu) &&
               menu->IsOpen() && menu->GetGameObject().ActiveInHierarchy();
    }
    // A tap at the centre of the object at `path` under the canvas.
    void Tap(const std::string& path) {
        // A fatal assertion in this helper returns from the helper only: a wrong path is recorded
        // as a failure, but the calling test goes on.
        Platform::GameObject* o = Platform::Engine::Scenes().ActiveScene().Find("Canvas/" + path);
        ASSERT_NE(o, nullptr) << path;
        // The point comes from the laid-out rectangle and is sent as plain pointer input. Whatever
        // lies on top at that point gets the tap, which the tests about covered and blocked
        // buttons rely on.
        const auto rect = Platform::RectTransform::Of(*o)->ScreenRect();
        ASSERT_TRUE(rect.has_value()) << path;
        Platform::Engine::Input().PointerPress(rect->Center());
        // Press and release are each followed by a step, so that they arrive in separate frames.
        Step();
        Platform::Engine::Input().PointerRelease(rect->Center());
        Step();
    }
    Platform::GameObject* Find(const std::string& path) {
        return Platform::Engine::Scenes().ActiveScene().Find("Canvas/" + path);
    }
    int Diamonds() {
        Tessel::Modules::WalletSystem::Wallet* wallet = nullptr;
        auto* wallets = Tessel::Modules::WalletSystem::WalletsManager::Instance();
        // The result -1 marks a missing manager or wallet and keeps it apart from an empty wallet,
        // which gives 0.
        return wallets && wallets->TryGetWallet("Diamond", wallet) ? wallet->CurrentAmount() : -1;
    }
    float TimeScale() const { return Platform::Engine::Clock().TimeScale(); }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
};

TEST_F(GameSceneUiTest, TheLevelStartsBeforePlayWithOnlyTheStartScreen) {
    auto* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetGameObject().Name(), "GameManager");
    EXPECT_EQ(gm->CurrentState(), GameState::PreGame);
    EXPECT_TRUE(IsOpen("Start"));
    for (const char* name : {"Game", "Pause", "Win", "Lose", "Levels", "Shop", "Settings"})
        EXPECT_FALSE(IsOpen(name)) << name;
}

TEST_F(GameSceneUiTest, PlayPauseAndResumeThroughTheButtons) {
    Tap("Start/PlayButton");
    EXPECT_EQ(GameManager::Instance()->CurrentState(), GameState::InGame);
    EXPECT_FALSE(IsOpen("Start")) << "the start screen closes and the game screen opens at once";
    EXPECT_TRUE(IsOpen("Game"));

    Tap("Game/PauseButton");
    EXPECT_TRUE(GameManager::Instance()->IsPaused());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(IsOpen("Pause"));

    // Menus open and close while the game is paused; their fades run in real time.
    Tap("Pause/Panel/SettingsButton");
    // IsOpen does not look at the alpha, so the finished fade is checked separately. The time
    // scale is still 0 during these 30 steps.
    Step(30);
    EXPECT_TRUE(IsOpen("Settings"));
    EXPECT_FLOAT_EQ(Platform::Engine::Scenes()
                        .ActiveScene()
                        .Find("Canvas/Settings")
                        ->GetComponent<Platform::CanvasGroup>()
                        ->alpha,
                    1.0f);
    Tap("Settings/Panel/CloseButton");
    EXPECT_FALSE(IsOpen("Settings"));
    // Closing the settings leads back to the pause screen, which stayed open beneath them; the
    // game is resumed only by the next tap.
    EXPECT_TRUE(IsOpen("Pause"));

    Tap("Pause/Panel/ResumeButton");
    EXPECT_FALSE(GameManager::Instance()->IsPaused());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(IsOpen("Pause"));
    EXPECT_TRUE(IsOpen("Game"));
}

// Only unpaused steps count towards the delay: the 1 after WinGame and the 20 after the pause are
// not enough, and 15 more take it past the half second. The 60 paused steps in between add
// nothing.
TEST_F(GameSceneUiTest, TheWinScreenOpensHalfASecondOfGameTimeAfterTheWin) {
    Tap("Start/PlayButton");
    GameManager::Instance()->WinGame();
    Step();
    EXPECT_FALSE(IsOpen("Game"));
    EXPECT_FALSE(IsOpen("Win"));
    // Paused, the delay stands still.
    GameManager::Instance()->SetPause(true);
    Step(60);
    EXPECT_FALSE(IsOpen("Win"));
    GameManager::Instance()->SetPause(false);
    Step(20);
    EXPECT_FALSE(IsOpen("Win"));
    Step(15);
    EXPECT_TRUE(IsOpen("Win"));
}

TEST_F(GameSceneUiTest, ATapBehindTheOpenPauseScreenReachesNothing) {
    Tap("Start/PlayButton");
    Tap("Game/PauseButton");
    ASSERT_TRUE(IsOpen("Pause"));
    // The game screen's pause button lies under the pause screen's dim background.
    Tap("Game/PauseButton");
    Tap("Game/PauseButton");
    EXPECT_TRUE(IsOpen("Pause"));
    EXPECT_TRUE(GameManager::Instance()->IsPaused());
    EXPECT_EQ(GameManager::Instance()->CurrentState(), GameState::InGame);
}

TEST_F(GameSceneUiTest, AButtonInANonInteractableGroupTakesNoTap) {
    // Only the group on the parent screen is switched off, not the button, so the block has to
    // come from the ancestor. The same tap works once the group is restored, which shows that the
    // first one did not simply miss.
    Find("Start")->GetComponent<Platform::CanvasGroup>()->interactable = false;
    Tap("Start/PlayButton");
    EXPECT_EQ(GameManager::Instance()->CurrentState(), GameState::PreGame);
    Find("Start")->GetComponent<Platform::CanvasGroup>()->interactable = true;
    Tap("Start/PlayButton");
    EXPECT_EQ(GameManager::Instance()->CurrentState(), GameState::InGame);
}

TEST_F(GameSceneUiTest, TheTestQuestionFreezesTheGameAndEachYesGrants250Diamonds) {
    auto* button = Find("Debug/Panel/TestAsk")->GetComponent<Tessel::UI::ActionButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetButtonName(), "Action Button -> TestAsk");
    // Hidden from players until a developer opens it: F2.
    Platform::Engine::Input().KeyDown("F2");
    Step();
    Platform::Engine::Input().KeyUp("F2");
    Step();
    // The balance is compared with this starting amount, so the test does not depend on what the
    // wallet holds at first.
    const int before = Diamonds();
    // The second round shows that the question can be asked again after an answer. Two answers of
    // 250 give the 500 checked at the end.
    for (int i = 0; i < 2; ++i) {
        Tap("Debug/Panel/TestAsk");
        EXPECT_EQ(TimeScale(), 0.0f) << "the question freezes the game";
        auto* popup = Tessel::Modules::AskSystem::AskManager::Instance()->askPopup.Get();
        ASSERT_NE(popup, nullptr);
        // The popup gets 30 steps to open while the time scale is 0, and 30 more after the answer
        // before the time scale is expected to be back at 1.
        Step(30);
        ASSERT_EQ(popup->Buttons().size(), 2u);
        // The button is clicked directly, without a pointer, so this test does not depend on where
        // the popup places it. Index 0 is the first answer of the question.
        popup->Buttons()[0]->Click();  // "YES!"
        Step(30);
        EXPECT_EQ(TimeScale(), 1.0f);
    }
    EXPECT_EQ(Diamonds(), before + 500);
    EXPECT_TRUE(log.Contains("Answer is Yes"));
}

}  // namespace
