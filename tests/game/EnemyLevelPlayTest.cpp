// Each level of the shipped content played in the real "Game" scene as a player would:
// the joystick and the aim button through the engine's input, the crosshair steered onto
// what the player means to hit. One run wins the level, one loses it.
#include <functional>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "game/GameTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/data/ContentLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace {

using Platform::Engine;
using Tessel::Core::GameState;

class EnemyLevelPlayTest : public GameTest::EngineTest {
protected:
    void Load(int level) {
        ASSERT_TRUE(library.Load(Engine::Assets(), errors));
        Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Engine::Scenes().LoadScene("Game"));
        Engine::Store().SaveInt(Tessel::Modules::LevelsSystem::LevelsManager::CurrentLevelKey,
                                level);
        levels = &Root("Tessel").AddComponent<Tessel::Modules::LevelsSystem::LevelsManager>();
        levels->Setup(nullptr);
        prefix = "Level " + std::to_string(level) + "/";
        hero = Engine::Scenes().FindFirst<Corvane::Player::PlayerController>();
        ASSERT_NE(hero, nullptr);
        Platform::GameObject* crosshairObject =
            Engine::Scenes().ActiveScene().Find("Hud/Crosshair");
        ASSERT_NE(crosshairObject, nullptr);
        crosshair = crosshairObject->GetComponent<Platform::RectTransform>();
        ASSERT_NE(crosshair, nullptr);
        Step(3);
        ASSERT_EQ(State(), GameState::PreGame);
    }

    GameState State() const { return Tessel::Core::GameManager::Instance()->CurrentState(); }
    Platform::GameObject& Object(const std::string& path) {
        Platform::GameObject* o = Engine::Scenes().ActiveScene().Find(prefix + path);
        if (!o)
            throw std::runtime_error("no object " + prefix + path);
        return *o;
    }
    Corvane::EnemySystem::Enemy& EnemyAt(const std::string& path) {
        auto* e = Object(path).GetComponent<Corvane::EnemySystem::Enemy>();
        if (!e)
            throw std::runtime_error("no enemy at " + prefix + path);
        return *e;
    }
    int EnemiesLeft() const {
        return Corvane::EnemySystem::EnemyManager::Instance()->RemainingEnemiesCount();
    }

    // What the game screen's count of enemies left reads.
    std::string Counter() {
        Platform::GameObject* o =
            Engine::Scenes().ActiveScene().Find("Canvas/Game/RemainingEnemies");
        const Platform::Text* t = o ? o->GetComponent<Platform::Text>() : nullptr;
        return t ? t->text : "(no counter)";
    }
    // Steers the crosshair onto `path` (at `offset` above its origin) until the aim marks
    // that object or one of its children, then presses and releases the aim button.
    void PressAimAt(const std::string& path, glm::vec3 offset = glm::vec3(0.0f)) {
        Platform::GameObject& target = Object(path);
        bool marked = false;
        for (int i = 0; i < 30 && !marked; ++i) {
            const Platform::Camera* camera = Platform::Camera::Main(engine.Services());
            ASSERT_NE(camera, nullptr);
            const glm::vec3 screen =
                camera->WorldToScreenPoint(target.GetTransform().Position() + offset);
            crosshair->SetScreenPosition(glm::vec2(screen));
            Step(1);
            const Corvane::Core::AimResult& aim = hero->CurrentAim();
            const Platform::GameObject* hit = aim.Hit.HitObject();
            marked = aim.IsActive && hit && (hit == &target || hit->IsDescendantOf(&target));
        }
        ASSERT_TRUE(marked) << "the crosshair never marked " << path;
        Engine::Input().ScriptedAimPress();
        Step(1);
        Engine::Input().ScriptedAimRelease();
    }
    // Runs frames until `done` holds, at most `seconds` of frames; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds = 4.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done())
                return true;
            Step(1);
        }
        return done();
    }
    bool BackToIdle() {
        return RunUntil([&] { return hero->IsIdle() || !hero->IsAlive(); });
    }
    void Strike(const std::string& enemy) {
        Corvane::EnemySystem::Enemy& e = EnemyAt(enemy);
        PressAimAt(enemy, glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(RunUntil([&] { return !e.IsAlive(); })) << enemy << " survived";
        EXPECT_TRUE(BackToIdle());
    }
    void LeapTo(const std::string& target, glm::vec3 offset = glm::vec3(0.0f)) {
        PressAimAt(target, offset);
        EXPECT_TRUE(BackToIdle()) << "the leap to " << target << " never ended";
    }
    void Won() {
        EXPECT_TRUE(RunUntil([&] { return State() != GameState::InGame; }, 1.0f));
        EXPECT_EQ(State(), GameState::Win);
        EXPECT_EQ(EnemiesLeft(), 0);
        EXPECT_TRUE(hero->IsAlive());
    }
    // Waits, idle, for the level to be lost.
    void Lost(float seconds = 3.0f) {
        EXPECT_TRUE(RunUntil(
            [&] { return State() == GameState::Lose || State() == GameState::Win; }, seconds));
        EXPECT_EQ(State(), GameState::Lose);
        EXPECT_GT(EnemiesLeft(), 0);
    }

    Platform::ContentLibrary library{CORVANE_CONTENT_DIR};
    std::vector<Platform::ContentError> errors;
    std::string prefix;
    Corvane::Player::PlayerController* hero = nullptr;
    Platform::RectTransform* crosshair = nullptr;
};

// Level 1: walking and leaping, then the enemy on the far side.
TEST_F(EnemyLevelPlayTest, Level1IsWonByLeapingAcrossAndStrikingTheEnemy) {
    Load(1);
    LeapTo("WalkPoint");
    EXPECT_EQ(State(), GameState::InGame);
    LeapTo("WalkPath");
    Strike("Enemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level1IsLostByPickingUpTheBillInTheEnemysSight) {
    Load(1);
    LeapTo("WalkPoint");
    LeapTo("WalkPath");
    LeapTo("MoneyBill");
    Lost();
}

// Level 2: a moving walk point on the way.
TEST_F(EnemyLevelPlayTest, Level2IsWonByRidingAcrossAndStrikingFromBehind) {
    Load(2);
    LeapTo("WalkPoint");
    LeapTo("WalkPointMoving");
    LeapTo("WalkPoint 2");
    Strike("Enemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level2IsLostByPickingUpTheBillInTheEnemysSight) {
    Load(2);
    LeapTo("WalkPoint");
    LeapTo("WalkPointMoving");
    LeapTo("WalkPoint 2");
    LeapTo("MoneyBill 4");
    Lost();
}

// Level 3: lasers.
TEST_F(EnemyLevelPlayTest, Level3IsWonByLeapingOverTheLasers) {
    Load(3);
    LeapTo("WalkPoint");
    Strike("Enemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level3IsLostByWalkingIntoTheLaser) {
    Load(3);
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    Lost(10.0f);
    EXPECT_FALSE(hero->IsAlive());
}

// Level 4: the first enemy, its back turned.
TEST_F(EnemyLevelPlayTest, Level4IsWonByStrikingTheEnemyFromBehind) {
    Load(4);
    Strike("Enemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level4IsLostByStandingInFrontOfTheEnemy) {
    Load(4);
    LeapTo("MoneyBill");
    Lost();
}

// Level 5: one enemy watches the other; the watcher goes first.
TEST_F(EnemyLevelPlayTest, Level5IsWonByStrikingTheWatcherFirst) {
    Load(5);
    EXPECT_TRUE(EnemyAt("Enemy").CanAnyEnemySeeMe());
    Strike("Watcher");
    EXPECT_FALSE(EnemyAt("Enemy").CanAnyEnemySeeMe());
    EXPECT_EQ(State(), GameState::InGame);
    Strike("Enemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level5IsLostByStrikingTheWatchedEnemyFirst) {
    Load(5);
    Strike("Enemy");
    Lost();
    EXPECT_TRUE(EnemyAt("Watcher").IsAlive());
}

// Level 6: a shooter facing the way in.
TEST_F(EnemyLevelPlayTest, Level6IsWonByStrikingTheShooterFromBeyondItsReach) {
    Load(6);
    Strike("ShooterEnemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level6IsLostByWaitingWithinTheShootersReach) {
    Load(6);
    LeapTo("WalkPoint");
    Lost(20.0f);
    EXPECT_FALSE(hero->IsAlive()) << "shot, not seen";
}

// Level 7: a bomb in the middle of a group.
TEST_F(EnemyLevelPlayTest, Level7IsWonByOneWebShotAtTheBomb) {
    Load(7);
    PressAimAt("Bomb", glm::vec3(0.0f, 0.6f, 0.0f));
    EXPECT_EQ(Counter(), "3") << "the game screen opens with the count";
    EXPECT_TRUE(RunUntil([&] { return EnemiesLeft() == 0; }));
    Won();
    EXPECT_EQ(Counter(), "0");
}

TEST_F(EnemyLevelPlayTest, Level7IsLostByStrikingOneOfTheGroup) {
    Load(7);
    Strike("Enemy 1");
    Lost();
}

// Level 8: a beam over the spot two enemies guard.
TEST_F(EnemyLevelPlayTest, Level8IsWonByDroppingTheBeamOnBothGuards) {
    Load(8);
    PressAimAt("FallingBeam/Rope");
    EXPECT_TRUE(RunUntil([&] { return EnemiesLeft() == 0; }));
    Won();
}

TEST_F(EnemyLevelPlayTest, Level8IsLostByWalkingUpToTheGuards) {
    Load(8);
    LeapTo("MoneyBill");
    Lost();
}

// Level 9: the enemy is out of reach until the moving walk point carries the hero.
TEST_F(EnemyLevelPlayTest, Level9IsWonByRidingTheMovingWalkPoint) {
    Load(9);
    LeapTo("WalkPointMoving");
    Strike("Enemy");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level9IsLostByPickingUpTheBillInTheEnemysSight) {
    Load(9);
    LeapTo("WalkPointMoving");
    LeapTo("MoneyBill");
    Lost();
}

// Level 10: a laser, a guarded bomb, a shooter under a crate and a last enemy.
TEST_F(EnemyLevelPlayTest, Level10IsWonByTheBombTheCrateAndAStrike) {
    Load(10);
    LeapTo("WalkPoint");
    PressAimAt("Bomb", glm::vec3(0.0f, 0.6f, 0.0f));
    EXPECT_TRUE(RunUntil([&] { return EnemiesLeft() == 2; }));
    EXPECT_EQ(Counter(), "2");
    PressAimAt("FallingCrate/Rope");
    EXPECT_TRUE(RunUntil([&] { return EnemiesLeft() == 1; }));
    EXPECT_FALSE(EnemyAt("ShooterEnemy").IsAlive());
    Strike("Enemy 3");
    Won();
}

TEST_F(EnemyLevelPlayTest, Level10IsLostByWalkingIntoTheLaser) {
    Load(10);
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    Lost(10.0f);
    EXPECT_FALSE(hero->IsAlive());
}

}  // namespace
