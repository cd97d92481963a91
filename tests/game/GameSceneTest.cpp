// The level scene "Game" of the real content, read through the real loader with every
// layer's types.

#include "game/GameTestSupport.h"
#include "game/LevelManager.h"
#include "game/PoolManager.h"
#include "platform/data/ContentLibrary.h"
#include "world/Laser.h"
#include "world/MoneyBill.h"
#include "world/WalkPath.h"
#include "world/WalkPoint.h"
#include "world/WalkPointMoving.h"

using Corvane::Core::LevelManager;
using Corvane::Core::PoolManager;

namespace {

// Loads the real content into the engine's assets and makes the library the scene source, so that
// each test can ask for the scene by name. The library is a member because the tests load scenes
// from it after SetUp has returned.
class GameSceneTest : public GameTest::EngineTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on partly
        // loaded content.
        ASSERT_TRUE(library.Load(Platform::Engine::Assets(), errors));
        Platform::Engine::Scenes().SetSource(&library);
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
};

TEST_F(GameSceneTest, HoldsOneGameManagerALevelManagerWithItsTemplatesAndThePools) {
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));
    auto* gm = Tessel::Core::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetGameObject().Name(), "GameManager");
    EXPECT_EQ(gm->CurrentState(), Tessel::Core::GameState::PreGame);

    auto* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Only a lower bound, so that content can grow; the loop below checks however many templates
    // there are.
    ASSERT_GE(manager->levels.size(), 3u);
    for (std::size_t i = 0; i < manager->levels.size(); ++i) {
        ASSERT_NE(manager->levels[i], nullptr);
        // Order matters: entry 0 must be "Level 1", since the stored level number counts from one
        // and picks its template by position.
        EXPECT_EQ(manager->levels[i]->GetGameObject().Name(), "Level " + std::to_string(i + 1));
        EXPECT_NE(manager->levels[i]->playerSpawnPoint.Get(), nullptr);
        // The templates are only there to be copied. One that was active in the scene would take
        // part in play beside the level built from it.
        EXPECT_FALSE(manager->levels[i]->GetGameObject().ActiveInHierarchy());
    }
    ASSERT_NE(manager->laserMaterial, nullptr);
    EXPECT_EQ(manager->laserMaterial->Name(), "LaserBeam");
    auto* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    EXPECT_NE(pools->EnemyProjectilePool(), nullptr);
    EXPECT_NE(pools->ProjectileDiePool(), nullptr);
}

// The first three levels teach walking and leaping, money and lasers, in that order.
TEST_F(GameSceneTest, TheFirstLevelsUseTheWorldObjectsTheyTeach) {
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));
    auto* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->levels.size(), 3u);
    // Takes the level number counted from one and a typed null pointer, which only serves to
    // deduce the component type and is never dereferenced.
    auto count = [&](int level, auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return manager->levels[level - 1]->GetGameObject().GetComponentsInChildren<T>(true).size();
    };
    using namespace Corvane::World;
    EXPECT_GE(count(1, (WalkPoint*)nullptr), 1u);
    EXPECT_GE(count(1, (WalkPath*)nullptr), 1u);
    EXPECT_GE(count(2, (MoneyBill*)nullptr), 2u);
    EXPECT_GE(count(2, (WalkPointMoving*)nullptr), 1u);
    EXPECT_GE(count(3, (Laser*)nullptr), 2u);
    // Entry 1 is "Level 2". The count of at least two bills above keeps this loop from passing on
    // an empty list.
    for (auto* bill :
         manager->levels[1]->GetGameObject().GetComponentsInChildren<MoneyBill>(true)) {
        EXPECT_EQ(bill->GetGameObject().Tag(), "Money");
    }
}

}  // namespace
