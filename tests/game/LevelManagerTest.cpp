/*
 * Tests how LevelManager turns the stored level number into a built level, and how it passes
 * start, win and loss requests on to the game manager. Build sets up the scene, and the first Step
 * runs the manager's Start, which builds the level and places the hero. The tests then call the
 * manager directly and read the outcome from gameManager and the captured log. A loss takes effect
 * at once but a win only in the next frame, so the place of each Step among the requests matters.
 */
#include <filesystem>
#include <fstream>

#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "platform/data/ContentLibrary.h"
#include "platform/mesh/Material.h"

using Corvane::Core::Level;
using Corvane::Core::LevelManager;
using Tessel::Core::GameState;

namespace {

class LevelManagerTest : public GameTest::EngineTest {
protected:
    // Three level templates under an inactive holder, each with its spawn point at
    // (10 * n, 0, n) turned 30 * n degrees; a stand-in hero at the origin.
    void Build(int levelIndex, int templates = 3) {
        // Comes first so that the stored level number and the game manager exist before the level
        // manager starts.
        BootFramework(levelIndex);
        auto& holder = Root("Levels");
        holder.SetActive(false);
        hero = &Root("Player").AddComponent<GameTest::StandInPlayer>();
        auto& managerObject = Root("LevelManager");
        // Adding the component to an inactive object leaves time to fill the list; the manager is
        // activated only once every template has its spawn point.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<LevelManager>();
        for (int n = 1; n <= templates; ++n) {
            auto& level =
                holder.AddChild(Platform::GameObject::Create("Level " + std::to_string(n)));
            auto& spawn = level.AddChild(Platform::GameObject::Create("Spawn"));
            // Each template gets its own position and turn, so the hero's pose tells which one was
            // used: template 2 puts him at (20, 0, 2), turned 60 degrees.
            spawn.GetTransform().SetLocalPosition({10.0f * n, 0.0f, 1.0f * n});
            spawn.GetTransform().SetLocalEulerAngles({0.0f, 30.0f * n, 0.0f});
            auto& l = level.AddComponent<Level>();
            l.playerSpawnPoint.Reset(&spawn);
            manager->levels.items.emplace_back(&l);
        }
        managerObject.SetActive(true);
    }

    // Both point to components owned by objects in the active scene, and stay null until a test
    // builds them.
    GameTest::StandInPlayer* hero = nullptr;
    LevelManager* manager = nullptr;
};

// One stored level number, the number of the template it should build from the three available,
// and whether a warning is expected.
struct IndexCase {
    int index;
    int built;
    bool warns;
};

class LevelIndexTest : public LevelManagerTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(LevelIndexTest, BuildsTheTemplateOfTheIndexWrappedIntoTheListAndPlacesTheHero) {
    const IndexCase c = GetParam();
    Build(c.index);
    Step();  // the level manager's Start runs before the first frame's updates

    ASSERT_NE(manager->CurrentLevel(), nullptr);
    Platform::GameObject& built = manager->CurrentLevel()->GetGameObject();
    EXPECT_EQ(manager->BuiltTemplateName(), "Level " + std::to_string(c.built));
    // Wrapping affects only the choice of template. For a stored 4 the name is "Level 1" while the
    // index stays 4.
    EXPECT_EQ(manager->BuiltLevelIndex(), c.index);
    // The built level is a root object of its own and not the template, which stays under the
    // inactive holder.
    EXPECT_EQ(built.Parent(), nullptr);
    EXPECT_TRUE(built.ActiveInHierarchy());
    EXPECT_NEAR(glm::length(built.GetTransform().Position()), 0.0f, 1e-6f);
    EXPECT_EQ(hero->spawns, 1);
    EXPECT_NEAR(glm::distance(hero->Position(), glm::vec3(10.0f * c.built, 0, 1.0f * c.built)),
                0.0f, 1e-4f);
    EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 30.0f * c.built, 1e-3f);
    EXPECT_EQ(log.Count("names no template"), c.warns ? 1 : 0);
}

// With three templates, index i builds number ((i - 1) mod 3) + 1. So 4 gives 1, and 8 gives 7 mod
// 3 = 1, hence 2. For 0 the remainder of -1 must come out as 2, giving 3, whereas the plain C++ %
// operator would yield -1.
INSTANTIATE_TEST_SUITE_P(Indices, LevelIndexTest,
                         ::testing::Values(IndexCase{1, 1, false}, IndexCase{3, 3, false},
                                           IndexCase{4, 1, true}, IndexCase{8, 2, true},
                                           IndexCase{0, 3, true}));

TEST_F(LevelManagerTest, AnEmptyLevelListIsAContentErrorAndAMissingOneBuildsNothing) {
    auto dir = std::filesystem::temp_directory_path() / "corvane-level-manager-test";
    std::filesystem::create_directories(dir);
    auto file = dir / "Empty.json";
    std::ofstream(file) << R"({"objects": [{"name": "LevelManager", "components": [
        {"type": "LevelManager", "levels": []}]}]})";
    Platform::ContentLibrary library(dir);
    std::vector<std::unique_ptr<Platform::GameObject>> roots;
    std::vector<Platform::ContentError> errors;
    // In a content file the empty list is refused while the scene is being read, before any
    // manager could start.
    EXPECT_FALSE(library.BuildSceneFile(file, roots, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("at least one level template"), std::string::npos);
    std::filesystem::remove_all(dir);

    // A list left empty in code never passes the loader's check, so the manager itself has to
    // report it and leave the hero unplaced.
    Build(2, 0);
    Step(2);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(hero->spawns, 0);
    EXPECT_TRUE(log.Contains("levels holds no level template", Platform::LogLevel::Error));
}

TEST_F(LevelManagerTest, AnEmptyEntryBuildsNothingAndSaysWhich) {
    BootFramework(2);
    hero = &Root("Player").AddComponent<GameTest::StandInPlayer>();
    auto& managerObject = Root("LevelManager");
    managerObject.SetActive(false);
    manager = &managerObject.AddComponent<LevelManager>();
    manager->levels.items.resize(3);  // "levels": [null, null, null]
    managerObject.SetActive(true);
    Step(2);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(hero->spawns, 0);
    // The entry is counted from one like the level number, so entry 2 is items[1].
    EXPECT_TRUE(log.Contains("levels entry 2 is empty", Platform::LogLevel::Error));
}

TEST_F(LevelManagerTest, StartsTheGameOnceAndOnlyFromPreGame) {
    Build(1);
    Step();
    ASSERT_EQ(gameManager->CurrentState(), GameState::PreGame);
    // Drops what building the level logged, so that the counts below cover only the requests.
    log.Clear();
    manager->StartGame();
    manager->StartGame();  // a joystick push and an aim press in one frame
    EXPECT_EQ(gameManager->CurrentState(), GameState::InGame);
    EXPECT_TRUE(manager->HasGameStarted());
    // The second request never reaches the game manager, whose refusal would be a warning.
    EXPECT_EQ(log.Count("Can't Start"), 0);
    EXPECT_EQ(log.Count("LevelManager"), 0);
    // Once the level is lost, a start request must neither revive the game nor reach the game
    // manager.
    manager->LoseGame();
    manager->StartGame();
    EXPECT_EQ(gameManager->CurrentState(), GameState::Lose);
    EXPECT_EQ(log.Count("Can't Start"), 0);
}

TEST_F(LevelManagerTest, ALossInTheFrameOfTheLastKillWinsOverTheWinOfTheNextFrame) {
    Build(1);
    Step();
    manager->StartGame();
    // The win is only scheduled here. LoseGame then acts immediately, and when the scheduled win
    // falls due in the next Step the state must remain Lose.
    manager->OnAllEnemiesDead();
    EXPECT_EQ(gameManager->CurrentState(), GameState::InGame);  // the win waits a frame
    manager->LoseGame();
    EXPECT_EQ(gameManager->CurrentState(), GameState::Lose);
    Step();
    EXPECT_EQ(gameManager->CurrentState(), GameState::Lose);
}

TEST_F(LevelManagerTest, TheWinSequenceWinsOneFrameLater) {
    Build(1);
    Step();
    manager->StartGame();
    manager->WinGame();
    EXPECT_EQ(gameManager->CurrentState(), GameState::InGame);
    Step();
    EXPECT_EQ(gameManager->CurrentState(), GameState::Win);
}

TEST_F(LevelManagerTest, ScrollsTheLaserMaterialByGameTime) {
    Build(1);
    Platform::Material material;
    manager->laserMaterial = &material;
    // Sixty frames of 1/60 s make one second, so an offset of 1 means the default speed is one
    // unit per second along x.
    Step(60);
    EXPECT_NEAR(material.textureOffset.x, 1.0f, 1e-3f);
    EXPECT_EQ(material.textureOffset.y, 0.0f);
    Platform::Engine::Clock().SetTimeScale(0.0f);
    Step(30);
    EXPECT_NEAR(material.textureOffset.x, 1.0f, 1e-3f);
    Platform::Engine::Clock().SetTimeScale(1.0f);
    // The offset accumulates frame by frame: half a second at -2 adds -1. Multiplying the new
    // speed by the total of 1.5 s of game time would give -3 instead.
    manager->laserSpeed = {0.0f, -2.0f};
    Step(30);
    EXPECT_NEAR(material.textureOffset.y, -1.0f, 1e-3f);
}

}  // namespace
