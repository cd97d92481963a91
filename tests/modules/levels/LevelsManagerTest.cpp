/*
 * Exercises the level progression: which level is current, how wins, losses and custom choices
 * move it, what reaches the store and when, and which scene is opened. Two counters run side by
 * side: the current index wraps after the last level unless the mode is endless, while the
 * continues index keeps counting. Make adds a live manager, applies a Config and runs Setup, so
 * stored values that a test wants loaded have to be written first. The indices reach the store at
 * Save, but stars are written by the win itself.
 */
#include "modules/levels/LevelsManager.h"

#include <limits>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/TesselManager.h"
#include "modules/ModulesTestSupport.h"
#include "modules/sceneloader/SceneLoader.h"
#include "platform/scene/SceneManager.h"

using namespace Tessel::Modules::LevelsSystem;

namespace {

// Tests name just the fields they change, as in {.levelsCount = 3}; the rest keep these defaults.
struct Config {
    int levelsCount = 100;
    bool endless = false;
    bool useOneScene = true;
};

class LevelsManagerTest : public ModulesTest::EngineTest {
protected:
    LevelsManager& Make(Config c = {}) {
        auto& m = ModulesTest::AddLive<LevelsManager>();
        // The settings go in before Setup, which prepares the progression according to them.
        m.levelsCount = c.levelsCount;
        m.endless = c.endless;
        m.useOneScene = c.useOneScene;
        m.Setup(nullptr);
        return m;
    }
    Platform::Store& Store() { return Platform::Engine::Store(); }
};

TEST_F(LevelsManagerTest, AFreshInstallStartsAtLevelOneWithNoStars) {
    LevelsManager& m = Make();
    EXPECT_EQ(LevelsManager::Instance(), &m);
    EXPECT_EQ(m.CurrentLevelIndex(), 1);
    EXPECT_EQ(m.CurrentContinuesLevelIndex(), 1);
    ASSERT_NE(m.GetAllLevels(), nullptr);
    ASSERT_EQ(m.GetAllLevels()->size(), 100u);
    for (std::size_t i = 0; i < m.GetAllLevels()->size(); ++i) {
        const LevelData& l = *(*m.GetAllLevels())[i];
        // Level numbers start at one and list positions at zero, so position i holds level i + 1.
        EXPECT_EQ(l.LevelIndex(), static_cast<int>(i) + 1);
        EXPECT_EQ(l.LevelStars(), 0);
        EXPECT_FALSE(l.LevelPlayed());
    }
    EXPECT_EQ(m.GetCurrentLevel()->LevelName(), "Level 1");
    // The key is the word Stars followed by the level's name; position 1 holds "Level 2".
    EXPECT_EQ((*m.GetAllLevels())[1]->StarsKey(), "StarsLevel 2");
}

TEST_F(LevelsManagerTest, ThreeWinsOfThreeLevelsWrapTheCurrentIndexOnly) {
    LevelsManager& m = Make({.levelsCount = 3});
    std::vector<int> current, continues;
    for (int i = 0; i < 3; ++i) {
        m.WinCurrentLevel(1);
        current.push_back(m.CurrentLevelIndex());
        continues.push_back(m.CurrentContinuesLevelIndex());
    }
    // Starting from 1, the third win takes the current index from 3 back to 1, while the continues
    // index goes on to 4.
    EXPECT_EQ(current, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(continues, (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(Store().HasKey("CurrentLevelKey")) << "indices reach the store only at a save";
    m.Save();
    EXPECT_EQ(Store().LoadInt("CurrentLevelKey", 0), 1);
    EXPECT_EQ(Store().LoadInt("CurrentContinuesLevelKey", 0), 4);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Store().GetPrefInt("StarsLevel " + std::to_string(i), 0), 1);
}

TEST_F(LevelsManagerTest, ALossAndARestartKeepTheLevelAndTheStoredIndices) {
    // The two counters get different values, so that mixing them up would show.
    Store().SaveInt("CurrentLevelKey", 2);
    Store().SaveInt("CurrentContinuesLevelKey", 5);
    LevelsManager& m = Make({.levelsCount = 3});
    m.StartCurrentLevel();
    m.LoseCurrentLevel();
    m.EndCurrentLevel();
    EXPECT_EQ(m.CurrentLevelIndex(), 2);
    EXPECT_EQ(m.CurrentContinuesLevelIndex(), 5);
    EXPECT_EQ(m.GetCurrentLevel()->LevelName(), "Level 2");
    m.Save();
    EXPECT_EQ(Store().LoadInt("CurrentLevelKey", 0), 2);
    EXPECT_EQ(Store().LoadInt("CurrentContinuesLevelKey", 0), 5);
    EXPECT_EQ(m.GetCurrentLevel()->LevelStars(), 0) << "a loss records no stars";
}

TEST_F(LevelsManagerTest, StarsNeverDecreaseAndAreWrittenAtOnce) {
    // With a single level a win wraps back to the same one, so the three wins below score one
    // record: 3 stars, then 2, which must not lower it, then 3 again.
    LevelsManager& m = Make({.levelsCount = 1});
    LevelData* level = m.GetCurrentLevel();
    m.WinCurrentLevel(3);
    EXPECT_EQ(Store().GetPrefInt("StarsLevel 1", 0), 3);
    m.WinCurrentLevel(2);
    m.WinCurrentLevel(3);
    EXPECT_EQ(level->LevelStars(), 3);
    EXPECT_EQ(Store().GetPrefInt("StarsLevel 1", 0), 3);
    EXPECT_FALSE(level->LevelPlayed()) << "fixed when the record was made";
    // A new record of the same level finds the stars stored by the wins and so counts as played,
    // whereas the one made before them keeps its answer.
    EXPECT_TRUE(LevelData("Level 1", 1).LevelPlayed());
}

TEST_F(LevelsManagerTest, ChoosingTheCurrentLevelSetsNoCustomLevelAndAnotherOneLastsOnePlay) {
    LevelsManager& m = Make({.levelsCount = 5});
    // The current level must not become a custom one: a custom win leaves the indices alone, so
    // winning it would not move the progression on.
    m.OpenCustomLevel(m.GetCurrentLevel());
    EXPECT_FALSE(m.HasCustomLevelToOpen());

    LevelData* fourth = (*m.GetAllLevels())[3];
    m.OpenCustomLevel(fourth);
    EXPECT_TRUE(m.HasCustomLevelToOpen());
    EXPECT_EQ(m.GetCurrentLevel(), fourth);
    // A loss uses up the custom choice, and play returns to the level of the index, here 1. Ending
    // the level does the same below.
    m.LoseCurrentLevel();
    EXPECT_EQ(m.GetCurrentLevel()->LevelIndex(), 1);

    m.OpenCustomLevel(fourth);
    m.EndCurrentLevel();
    EXPECT_EQ(m.GetCurrentLevel()->LevelIndex(), 1);

    // Winning a custom level records its stars and leaves the indices.
    m.OpenCustomLevel(fourth);
    m.WinCurrentLevel(1);
    EXPECT_EQ(fourth->LevelStars(), 1);
    EXPECT_EQ(m.CurrentLevelIndex(), 1);
    EXPECT_EQ(m.CurrentContinuesLevelIndex(), 1);
    EXPECT_FALSE(m.HasCustomLevelToOpen());
}

TEST_F(LevelsManagerTest, EndlessModeKeepsNoListAndNeverWraps) {
    // Put in place beforehand, because the second win below is on level 2 with one star and must
    // leave this value as it is.
    Store().SetPrefInt("StarsLevel 2", 2);
    LevelsManager& m = Make({.levelsCount = 1, .endless = true});
    EXPECT_EQ(m.GetAllLevels(), nullptr);
    // Null is accepted and leaves no custom level set.
    m.OpenCustomLevel(nullptr);
    EXPECT_FALSE(m.HasCustomLevelToOpen());
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i) {
        m.WinCurrentLevel(1);
        played.push_back(m.GetCurrentLevel()->LevelName());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Level 2", "Level 3", "Level 4"}))
        << "levelsCount 1 does not wrap an endless sequence";
    EXPECT_EQ(m.CurrentContinuesLevelIndex(), 4);
    EXPECT_FALSE(Store().HasPrefKey("StarsLevel 1")) << "no stars in endless mode";
    EXPECT_EQ(Store().GetPrefInt("StarsLevel 2", 0), 2) << "nor are stored stars changed";
}

// The progression log keeps the record it was given when the game started and reads it
// after the win has moved the progression on.
TEST_F(LevelsManagerTest, ARecordHandedOutStaysTheLevelsRecordAfterTheProgressionMovesOn) {
    // The indices are not saved, so the second pass starts at level 1 again, this time with a
    // list.
    for (bool endless : {true, false}) {
        LevelsManager& m = Make({.levelsCount = 5, .endless = endless});
        LevelData* first = m.GetCurrentLevel();
        EXPECT_EQ(m.GetCurrentLevel(), first) << "one record per level, endless " << endless;
        m.WinCurrentLevel(1);
        LevelData* second = m.GetCurrentLevel();
        EXPECT_NE(second, first);
        // Read after the win on purpose: had the manager reused one object for the next level,
        // this record would now say "Level 2".
        EXPECT_EQ(first->LevelName(), "Level 1") << "endless " << endless;
        EXPECT_EQ(first->LevelIndex(), 1);
        EXPECT_EQ(second->LevelName(), "Level 2");
        if (!endless) {
            EXPECT_EQ((*m.GetAllLevels())[0], first) << "the list holds the same record";
        }
    }
}

// A count the content may set to anything: nothing is made until it is read, so set-up
// takes no time and no memory for the levels not looked at.
TEST_F(LevelsManagerTest, AnyLevelCountIsSetUpAtOnceAndReadOnDemand) {
    // Near the top of the int range, whose end is 2147483647, and equal to the level count, so
    // play starts on the last level.
    Store().SaveInt("CurrentLevelKey", 2'000'000'000);
    LevelsManager& m = Make({.levelsCount = 2'000'000'000});
    ASSERT_NE(m.GetAllLevels(), nullptr);
    EXPECT_EQ(m.GetAllLevels()->size(), 2'000'000'000u);
    EXPECT_EQ(m.GetCurrentLevel()->LevelName(), "Level 2000000000");
    // Position 1999999999 is level 2000000000. Both ways of reaching the level must give one
    // record, even though it was made on demand.
    EXPECT_EQ((*m.GetAllLevels())[1'999'999'999], m.GetCurrentLevel());
    m.WinCurrentLevel(1);
    EXPECT_EQ(m.CurrentLevelIndex(), 1) << "the last level wraps to the first";
}

// A damaged or foreign save must not turn the next win into a negative level number.
struct StoredIndexCase {
    bool endless;
    int storedContinues;
    int continuesAfterWin;
};

TEST_F(LevelsManagerTest, StoredIndicesAreClampedWhenLoadedAndAWinSaturates) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The largest int stays where it is, as adding one would overflow. The values 0 and -7 are
    // both loaded as 1, so a win makes them 2.
    for (auto c : {StoredIndexCase{false, kMax, kMax}, StoredIndexCase{true, kMax, kMax},
                   StoredIndexCase{false, 0, 2}, StoredIndexCase{false, -7, 2}}) {
        // In endless mode the current index starts at its limit as well, so both counters have to
        // stop there; with a list it starts at the ordinary level 1.
        Store().SaveInt("CurrentLevelKey", c.endless ? kMax : 1);
        Store().SaveInt("CurrentContinuesLevelKey", c.storedContinues);
        LevelsManager& m = Make({.levelsCount = 3, .endless = c.endless});
        m.WinCurrentLevel(1);
        EXPECT_EQ(m.CurrentContinuesLevelIndex(), c.continuesAfterWin)
            << "stored " << c.storedContinues << ", endless " << c.endless;
        if (c.endless) {
            EXPECT_EQ(m.CurrentLevelIndex(), kMax);
        }
        m.Save();
        EXPECT_EQ(Store().LoadInt("CurrentContinuesLevelKey", 0), c.continuesAfterWin);
    }
}

// What is stored, the level played because of it, and the index after one win.
struct ClampCase {
    int stored;
    int playedIndex;
    int afterWin;
};

TEST_F(LevelsManagerTest, AnOutOfRangeStoredIndexIsClampedForPlayAndKeptInTheStore) {
    // With three levels, 0 and -3 both play level 1 and 9 plays level 3. The win counts from the
    // raw index and not from the level played: 0 becomes 1, -3 becomes -2, and 9 is past the end
    // and wraps to 1.
    for (auto c : {ClampCase{0, 1, 1}, ClampCase{-3, 1, -2}, ClampCase{9, 3, 1}}) {
        Store().SaveInt("CurrentLevelKey", c.stored);
        LevelsManager& m = Make({.levelsCount = 3});
        // The getter reports the raw index; the clamping shows in the level handed out.
        EXPECT_EQ(m.CurrentLevelIndex(), c.stored);
        EXPECT_EQ(m.GetCurrentLevel()->LevelIndex(), c.playedIndex) << "stored " << c.stored;
        m.WinCurrentLevel(1);
        EXPECT_EQ(m.CurrentLevelIndex(), c.afterWin) << "stored " << c.stored;
    }
}

TEST_F(LevelsManagerTest, ALevelCountBelowOneStillLeavesALevelToPlay) {
    // A count of 0 behaves like a list of one level, so the win wraps back to 1. One warning is
    // expected over set-up and play together.
    LevelsManager& m = Make({.levelsCount = 0});
    ASSERT_NE(m.GetCurrentLevel(), nullptr);
    EXPECT_EQ(m.GetCurrentLevel()->LevelName(), "Level 1");
    m.WinCurrentLevel(1);
    EXPECT_EQ(m.CurrentLevelIndex(), 1);
    EXPECT_EQ(Warnings(), 1);
}

struct SceneCase {
    bool useOneScene;
    int index;
    const char* scene;
};

TEST_F(LevelsManagerTest, TheSceneToOpenIsTheMainSceneOrTheLevelsOwn) {
    // With one scene the level number plays no part in the name; otherwise the scene is called
    // after the level.
    for (auto c : {SceneCase{true, 4, "Game"}, SceneCase{false, 4, "Level 4"}}) {
        Store().SaveInt("CurrentLevelKey", c.index);
        LevelsManager& m = Make({.levelsCount = 10, .useOneScene = c.useOneScene});
        EXPECT_EQ(m.CurrentLevelSceneName(), c.scene);
    }
}

struct OpenCase {
    bool useOneScene;
    bool withLoader;
    const char* scene;
};

TEST_F(LevelsManagerTest, OpeningALevelLoadsItsSceneThroughTheLoaderOrDirectly) {
    CoreTest::CodeScenes scenes;
    for (const char* name : {"Splash", "Game", "Level 4"})
        scenes.Add(name,
                   [](auto& roots) { roots.push_back(Platform::GameObject::Create("Ground")); });
    // The scene source is passed by address, so it has to outlive the loads in the loop below.
    Platform::Engine::Scenes().SetSource(&scenes);

    // Neighbouring cases expect different scenes, so the name check cannot be met by the scene
    // left over from the pass before.
    for (auto c : {OpenCase{false, true, "Level 4"}, OpenCase{true, true, "Game"},
                   OpenCase{false, false, "Level 4"}}) {
        log.Clear();
        Store().SaveInt("CurrentLevelKey", 4);
        // Built by hand and not with Make, because the loader has to sit on the same object as the
        // manager when that object joins the scene.
        auto holder = Platform::GameObject::Create("Modules");
        auto& m = holder->AddComponent<LevelsManager>();
        m.levelsCount = 10;
        m.useOneScene = c.useOneScene;
        if (c.withLoader)
            holder->AddComponent<Tessel::Modules::SceneLoaderSystem::SceneLoader>();
        auto& live = Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(holder));
        // Opening a level changes the active scene; the holder is kept across that change so that
        // the manager and the loader last until the end of the pass.
        Platform::Engine::Scenes().DontDestroyOnLoad(live);
        m.Setup(nullptr);
        if (auto* loader = live.GetComponent<Tessel::Modules::SceneLoaderSystem::SceneLoader>())
            loader->Setup(nullptr);

        m.OpenCurrentLevel(false);
        // The load may take several steps. The limit of 300 makes a load that does not finish fail
        // the check below instead of hanging the test.
        for (int i = 0; i < 300 && Platform::Engine::Scenes().ActiveScene().Name() != c.scene; ++i)
            Step();
        EXPECT_EQ(Platform::Engine::Scenes().ActiveScene().Name(), c.scene);
        // The warning is expected in just the case without a loader, where the scene is loaded
        // directly.
        EXPECT_EQ(log.Contains("no SceneLoader", Platform::LogLevel::Warning), !c.withLoader);
        // Removed, with a step for it to take effect, so the next pass does not meet this pass's
        // manager.
        Platform::Destroy(&live);
        Step();
    }
}

TEST_F(LevelsManagerTest, LevelStepsLogOnlyInDebugModeAndTheRootSetsTheModuleUp) {
    for (bool debug : {true, false}) {
        log.Clear();
        auto root = Platform::GameObject::Create("Tessel");
        root->AddComponent<Tessel::Core::TesselManager>().debugMode = debug;
        auto child = Platform::GameObject::Create("LevelsManager");
        child->AddComponent<LevelsManager>();
        root->AddChild(std::move(child));
        // Joining the scene boots the root, which sets up the module beneath it; this test does
        // not call Setup itself.
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(root));
        LevelsManager* m = LevelsManager::Instance();
        ASSERT_NE(m, nullptr);

        m->StartCurrentLevel();
        m->LoseCurrentLevel();
        m->EndCurrentLevel();
        // The win comes last because it moves the progression to level 2; the four expected lines
        // name level 1.
        m->WinCurrentLevel(1);
        // A line is the step's text followed by the level's own name, hence the doubled word in
        // "Start Level Level 1".
        const char* lines[] = {"Start Level Level 1", "Lose Level Level 1", "End Level Level 1",
                               "Win Level Level 1"};
        for (const char* line : lines)
            EXPECT_EQ(log.Contains(line, Platform::LogLevel::Info), debug) << line;
        // Takes away the root and not just the module, so the next pass can boot a root with the
        // other debug setting.
        Platform::Destroy(m->GetGameObject().Parent());
        Step();
    }
}

}  // namespace
