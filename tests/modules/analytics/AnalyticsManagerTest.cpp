/*
 * Checks that game state broadcasts turn into progression log lines naming the level that was
 * current when the game started. The fixture puts a LevelsManager at stored level 3 into the
 * scene; the tests then add an AnalyticsManager, fire GameStateEvent by hand and read the captured
 * log. The event is a static bus shared by the tests, so the fixture resets it before and after a
 * test. The cases vary the surroundings: debug mode off, endless progression, a framework root
 * above the module, the module disabled, or no LevelsManager.
 */
#include "modules/analytics/AnalyticsManager.h"

#include "core/TesselManager.h"
#include "core/TesselSettings.h"
#include "core/events/GameEvents.h"
#include "modules/ModulesTestSupport.h"
#include "modules/levels/LevelsManager.h"

using namespace Tessel::Modules;
using Tessel::Core::GameState;
using Tessel::Core::GameStateEvent;

namespace {

class AnalyticsManagerTest : public ModulesTest::EngineTest {
protected:
    void SetUp() override {
        GameStateEvent::Reset();
        // Stored before the manager is set up, so that it starts at level 3, the number the
        // expected log lines carry.
        Platform::Engine::Store().SaveInt("CurrentLevelKey", 3);
        levels = &ModulesTest::AddLive<LevelsSystem::LevelsManager>();
        levels->Setup(nullptr);
    }
    // A listener left on the static bus would otherwise be carried into the next test.
    void TearDown() override { GameStateEvent::Reset(); }

    LevelsSystem::LevelsManager* levels = nullptr;
};

TEST_F(AnalyticsManagerTest, TheWinIsReportedWithTheLevelTakenAtTheStart) {
    auto& analytics = ModulesTest::AddLive<AnalyticsSystem::AnalyticsManager>();
    EXPECT_TRUE(GameStateEvent::HasListener(&analytics));

    GameStateEvent::Trigger(GameState::PreGame, false);
    EXPECT_TRUE(log.Lines().empty());
    GameStateEvent::Trigger(GameState::InGame, false);
    levels->WinCurrentLevel(1);  // the game manager advances before broadcasting Win
    GameStateEvent::Trigger(GameState::Win, false);
    // No new InGame comes between Win and Lose, so Lose still reports the record taken at the one
    // start.
    GameStateEvent::Trigger(GameState::Lose, false);

    // Four broadcasts give three lines, because PreGame writes none. The progression already
    // stands at level 4 when Win is fired, so a line naming level 3 shows that the record was
    // taken at InGame and not looked up at the end.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "Track <color=White>Start</color> Game Progression Level 3");
    EXPECT_EQ(log.Lines()[1].text, "Track <color=White>Win</color> Game Progression Level 3");
    EXPECT_EQ(log.Lines()[2].text, "Track <color=White>Lose</color> Game Progression Level 3");
    EXPECT_EQ(levels->GetCurrentLevel()->LevelName(), "Level 4");
}

TEST_F(AnalyticsManagerTest, WithDebugModeOffNothingIsWrittenButTheLevelIsTaken) {
    // Built by hand so that debugMode is already off when the object joins the active scene.
    auto obj = Platform::GameObject::Create("Analytics");
    auto& analytics = obj->AddComponent<AnalyticsSystem::AnalyticsManager>();
    analytics.debugMode = false;
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));

    GameStateEvent::Trigger(GameState::InGame, false);
    GameStateEvent::Trigger(GameState::Win, false);
    EXPECT_TRUE(log.Lines().empty());
    // An empty log would also fit a module that had not subscribed; the taken level shows that the
    // broadcast arrived and just the writing was held back.
    ASSERT_NE(analytics.CurrentLevel(), nullptr);
    EXPECT_EQ(analytics.CurrentLevel()->LevelName(), "Level 3");
}

// The progression log keeps the record it was handed; in endless mode the progression
// hands out the next level's record before the win is reported.
TEST_F(AnalyticsManagerTest, InEndlessModeTheTakenLevelOutlivesTheProgressionsNextRecord) {
    levels->endless = true;
    // The fixture has already set the manager up in list mode, so it is set up again for the
    // endless switch to count. The stored index is still 3.
    levels->Setup(nullptr);
    auto& analytics = ModulesTest::AddLive<AnalyticsSystem::AnalyticsManager>();
    GameStateEvent::Trigger(GameState::InGame, false);
    const LevelsSystem::LevelData* taken = analytics.CurrentLevel();
    levels->WinCurrentLevel(1);
    EXPECT_EQ(levels->GetCurrentLevel()->LevelName(), "Level 4");
    GameStateEvent::Trigger(GameState::Win, false);
    EXPECT_TRUE(log.Contains("Track <color=White>Win</color> Game Progression Level 3"));
    EXPECT_EQ(analytics.CurrentLevel(), taken);
    // Reads through the raw pointer taken before the win, so the record must stay alive and
    // unchanged while the progression hands out level 4.
    EXPECT_EQ(taken->LevelName(), "Level 3");
}

// The root empties both buses when it boots; a module beneath it subscribes on being
// enabled and must still be listening afterwards.
TEST_F(AnalyticsManagerTest, BeneathTheFrameworkRootItStillHearsTheBroadcasts) {
    ModulesTest::AddAsset<Tessel::Core::TesselSettings>("Settings");
    auto root = Platform::GameObject::Create("Tessel");
    root->AddComponent<Tessel::Core::TesselManager>().debugMode = false;
    auto child = Platform::GameObject::Create("AnalyticsManager");
    auto& analytics = child->AddComponent<AnalyticsSystem::AnalyticsManager>();
    // The child is attached before the root joins the scene, so the root boots with the module
    // already beneath it, which is the order under test.
    root->AddChild(std::move(child));
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(root));
    ASSERT_NE(Tessel::Core::TesselManager::Instance(), nullptr);
    // Drops whatever booting wrote, so the check below sees just what the broadcast produced.
    log.Clear();

    EXPECT_TRUE(GameStateEvent::HasListener(&analytics));
    GameStateEvent::Trigger(GameState::InGame, false);
    EXPECT_TRUE(log.Contains("Track <color=White>Start</color> Game Progression Level 3",
                             Platform::LogLevel::Info))
        << "its own switch decides, not the root's debug mode";
}

TEST_F(AnalyticsManagerTest, ADisabledModuleHearsNothing) {
    auto& analytics = ModulesTest::AddLive<AnalyticsSystem::AnalyticsManager>();
    analytics.SetEnabled(false);
    GameStateEvent::Trigger(GameState::InGame, false);
    EXPECT_TRUE(log.Lines().empty());
    // Null shows that the broadcast did not reach the module; had it merely kept quiet, a level
    // would have been taken.
    EXPECT_EQ(analytics.CurrentLevel(), nullptr);
}

TEST_F(AnalyticsManagerTest, WithoutTheLevelProgressionEveryStartSaysSoOnce) {
    Platform::Destroy(&levels->GetGameObject());
    // The step lets the destruction take effect, and the assertion after it stops the test if the
    // fixture's manager can still be found.
    Step();
    ASSERT_EQ(LevelsSystem::LevelsManager::Instance(), nullptr);
    auto& analytics = ModulesTest::AddLive<AnalyticsSystem::AnalyticsManager>();
    for (int game = 0; game < 3; ++game) {
        GameStateEvent::Trigger(GameState::InGame, false);
        GameStateEvent::Trigger(GameState::Lose, false);
    }
    EXPECT_EQ(analytics.CurrentLevel(), nullptr);
    // One warning for the three games together, not one per start, while the Start line is counted
    // once per game.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(log.Contains("AnalyticsManager: no LevelsManager in the scene",
                             Platform::LogLevel::Warning));
    EXPECT_EQ(log.Count("Track <color=White>Start</color> Game Progression "), 3)
        << "the lines are still written, without a level name";
}

}  // namespace
