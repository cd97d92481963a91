#include "game/GameDump.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "world/WalkPoint.h"

namespace {

class GameDumpTest : public GameTest::EngineTest {};

TEST_F(GameDumpTest, TellsTheStateTheLevelTheHeroAndItsMarkedTarget) {
    nlohmann::json empty;
    Corvane::Core::WriteGameDump(empty);
    EXPECT_TRUE(empty["state"].is_null());
    EXPECT_TRUE(empty["level"].is_null());
    EXPECT_TRUE(empty["player"].is_null());
    EXPECT_EQ(empty["wallets"], nlohmann::json::array());

    BootFramework(2);
    auto& holder = Root("Levels");
    holder.SetActive(false);
    auto& managerObject = Root("LevelManager");
    // The object stays inactive until both templates are listed, so activation finds a filled
    // list.
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<Corvane::Core::LevelManager>();
    for (const char* name : {"First", "Second"}) {
        auto& level = holder.AddChild(Platform::GameObject::Create(name));
        manager.levels.items.emplace_back(&level.AddComponent<Corvane::Core::Level>());
    }
    managerObject.SetActive(true);
    auto& heroObject = Root("Hero");
    auto& hero = heroObject.AddComponent<GameTest::StandInPlayer>();
    auto& target = Root("Pad").AddChild(Platform::GameObject::Create("Point"));
    auto& walkPoint = target.AddComponent<Corvane::World::WalkPoint>();
    Step();
    heroObject.GetTransform().SetPosition({1.5f, 0.0f, -2.25f});

    nlohmann::json game;
    Corvane::Core::WriteGameDump(game);
    EXPECT_EQ(game["state"], "PreGame");
    // BootFramework stored index 2, and the list is counted from one, so the second entry is the
    // one reported.
    EXPECT_EQ(game["level"], nlohmann::json({{"index", 2}, {"template", "Second"}}));
    EXPECT_EQ(game["player"]["state"], "PlayerIdleState");
    EXPECT_EQ(game["player"]["alive"], true);
    // Both coordinates are exact in binary, so widening from float to double keeps the comparison
    // exact.
    EXPECT_EQ(game["player"]["position"], nlohmann::json::array({1.5, 0, -2.25}));
    EXPECT_TRUE(game["player"]["aimTarget"].is_null());

    hero.aim.IsActive = true;
    hero.aim.AimTarget.Reset(&walkPoint);
    Corvane::Core::WriteGameDump(game);
    EXPECT_EQ(game["player"]["aimTarget"], "Pad/Point");
    hero.aim.IsActive = false;  // the target stays set, but nothing is marked
    Corvane::Core::WriteGameDump(game);
    EXPECT_TRUE(game["player"]["aimTarget"].is_null());
}

}  // namespace
