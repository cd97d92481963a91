// Each level of the shipped content played in the real "Game" scene as a player would:
// the joystick and the aim button through the engine's input, the crosshair steered onto
// what the player means to hit. One run wins the level, one loses it.
#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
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

// Levels 11 to 30, each played as a player with a fixed crosshair must: walk with the
// joystick to where the crosshair falls on the next target, wait for the aim to mark it,
// press. A drop is a web shot at a bomb or a rope; the plan goes on once the enemies left
// come down to its count.
struct PlanStep {
    enum Kind { Walk, Leap, Strike, Drop, AfterShot } kind;
    const char* path = "";
    glm::vec2 to{0.0f};       // Walk: the spot on the ground plan (x, z)
    int leftAfter = -1;       // Drop
    float markWithin = 1.0f;  // seconds the aim may take to mark the target
};
struct LevelPlan {
    int level;
    std::vector<PlanStep> steps;
};
void PrintTo(const LevelPlan& p, std::ostream* os) {
    *os << "Level " << p.level;
}

PlanStep Walk(float x, float z) {
    return {PlanStep::Walk, "", {x, z}};
}
PlanStep Leap(const char* path, float markWithin = 1.0f) {
    return {PlanStep::Leap, path, {}, -1, markWithin};
}
PlanStep Strike(const char* path) {
    return {PlanStep::Strike, path};
}
PlanStep Drop(const char* path, int leftAfter) {
    return {PlanStep::Drop, path, {}, leftAfter};
}
// Reads a shooter's charge: waits for its laser sight, then for the shot. Right after it the
// shooter needs a whole charge again, more than a strike lasts.
PlanStep AfterShot(const char* path) {
    return {PlanStep::AfterShot, path};
}

class LevelPlanTest : public EnemyLevelPlayTest, public ::testing::WithParamInterface<LevelPlan> {
protected:
    // Pushes the joystick toward `to` (camera-relative: the camera looks along +z) until
    // the hero stands there, easing off near it, then lets go.
    void WalkTo(glm::vec2 to) {
        bool there = false;
        for (int i = 0; i < 8 * 60 && !there && hero->IsAlive(); ++i) {
            const glm::vec3 p = hero->Position();
            const glm::vec2 d = to - glm::vec2(p.x, p.z);
            const float left = glm::length(d);
            there = left < 0.15f;
            if (!there) {
                Engine::Input().SetScriptedJoystick(d / left * std::clamp(left, 0.3f, 1.0f));
                Step(1);
            }
        }
        Engine::Input().SetScriptedJoystick(glm::vec2(0.0f));
        Step(1);
        const glm::vec3 p = hero->Position();
        EXPECT_TRUE(there) << "stuck at " << p.x << ", " << p.z << " on the way to " << to.x << ", "
                           << to.y;
    }
    // Waits, without moving the crosshair, until the aim marks `path` or one of its
    // children, then presses and releases the aim button.
    void PressWhenMarked(const std::string& path, float seconds) {
        Platform::GameObject& target = Object(path);
        auto marked = [&] {
            const Corvane::Core::AimResult& aim = hero->CurrentAim();
            const Platform::GameObject* hit = aim.Hit.HitObject();
            return aim.IsActive && hit && (hit == &target || hit->IsDescendantOf(&target));
        };
        ASSERT_TRUE(RunUntil(marked, seconds)) << "the crosshair never fell on " << path;
        Engine::Input().ScriptedAimPress();
        Step(1);
        Engine::Input().ScriptedAimRelease();
    }
    void Play(const std::vector<PlanStep>& steps) {
        for (const PlanStep& step : steps) {
            SCOPED_TRACE(step.kind == PlanStep::Walk ? "walk to " + std::to_string(step.to.x) +
                                                           ", " + std::to_string(step.to.y)
                                                     : std::string(step.path));
            ASSERT_TRUE(hero->IsAlive());
            ASSERT_NE(State(), GameState::Lose);
            switch (step.kind) {
                case PlanStep::Walk:
                    WalkTo(step.to);
                    break;
                case PlanStep::Leap:
                    PressWhenMarked(step.path, step.markWithin);
                    EXPECT_TRUE(BackToIdle()) << "the leap never ended";
                    break;
                case PlanStep::Strike: {
                    Corvane::EnemySystem::Enemy& e = EnemyAt(step.path);
                    PressWhenMarked(step.path, step.markWithin);
                    EXPECT_TRUE(RunUntil([&] { return !e.IsAlive(); })) << "survived";
                    EXPECT_TRUE(BackToIdle());
                    break;
                }
                case PlanStep::AfterShot: {
                    auto* attacker =
                        Object(step.path).GetComponent<Corvane::EnemySystem::EnemyAttacker>();
                    ASSERT_NE(attacker, nullptr);
                    EXPECT_TRUE(
                        RunUntil([&] { return attacker->GetShootTimerRatio() >= 0.65f; }, 6.0f))
                        << "no charge";
                    EXPECT_TRUE(
                        RunUntil([&] { return attacker->GetShootTimerRatio() < 0.2f; }, 3.0f))
                        << "no shot";
                    break;
                }
                case PlanStep::Drop:
                    PressWhenMarked(step.path, step.markWithin);
                    EXPECT_TRUE(RunUntil([&] { return EnemiesLeft() <= step.leftAfter; }))
                        << EnemiesLeft() << " enemies left";
                    EXPECT_EQ(EnemiesLeft(), step.leftAfter);
                    break;
            }
        }
    }
};

TEST_P(LevelPlanTest, IsWonByItsPlan) {
    Load(GetParam().level);
    Play(GetParam().steps);
    Won();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPlanTest,
    ::testing::Values(
        LevelPlan{11,
                  {Walk(0, 5), Leap("WalkPath"), Walk(0, 12.5), Leap("WalkPoint"),
                   Leap("WalkPath 2"), Walk(0, 25.5), Walk(-2, 27.5), Strike("Enemy")}},
        LevelPlan{
            12,
            {Walk(0, 5.6), Leap("WalkPoint"), Leap("WalkPointMoving"), Leap("WalkPoint 2", 8.0f),
             Walk(6, 17.5), Strike("Enemy 1"), Walk(-3, 18.5), Strike("Enemy 2")}},
        LevelPlan{13,
                  {Walk(-3, 14.5), Strike("Watcher"), Walk(0, 15.5), Strike("Guard"), Walk(0, 14),
                   Walk(6, 14), Walk(6, 7.5), Walk(4, 7.5), Strike("Sentry")}},
        LevelPlan{14,
                  {Walk(0, 4.3), Leap("WalkPoint 1"), Walk(0, 10.3), Leap("WalkPoint 2"),
                   Walk(-3, 19.5), Strike("Watcher"), Walk(1, 18.5), Strike("Enemy")}},
        LevelPlan{15,
                  {Walk(0, 3.7), Leap("WalkPoint 1"), Walk(0, 11), Leap("WalkPoint 2"),
                   Walk(-2, 20.5), Strike("Enemy 2"), Walk(2, 19.5), Strike("Enemy 1")}},
        LevelPlan{16,
                  {Walk(-3, 9.5), Strike("Enemy A"), Walk(0, 11.5), Strike("Enemy B"),
                   Walk(3, 13.5), Strike("Enemy C")}},
        LevelPlan{17, {Walk(0, 11.3), Drop("Bomb", 1), Walk(5, 20.5), Strike("Enemy 5")}},
        LevelPlan{18,
                  {Walk(-5, 7.6), Drop("FallingCrate/Rope", 3), Walk(0, 7.6),
                   Drop("FallingBeam/Rope", 1), Walk(-2, 7.6), Strike("Enemy 3")}},
        LevelPlan{19, {Walk(-4, 18.5), Strike("Watcher"), Walk(0, 19.5), Strike("ShooterEnemy")}},
        LevelPlan{20,
                  {Walk(-4, 18.5), Strike("Watcher"), Walk(0, 19.5), Strike("ShooterEnemy"),
                   Walk(4, 23.5), Strike("Enemy")}},
        LevelPlan{
            21,
            {Walk(0, 4.7), Leap("WalkPoint"), Leap("WalkPointMoving"), Leap("WalkPoint 2", 8.0f),
             Walk(6, 20.5), Strike("Watcher"), Walk(2.5, 19.5), Strike("Enemy")}},
        LevelPlan{22,
                  {Walk(-3, 17.5), Strike("Shooter 1"), Walk(0, 18.5), Walk(4, 20.5),
                   Strike("Shooter 2"), Walk(0, 18.5), Strike("Enemy")}},
        LevelPlan{23,
                  {Walk(0, 10.3), Drop("Bomb", 2), Walk(3, 23.5), Strike("Watcher"), Walk(6, 22.5),
                   Strike("ShooterEnemy")}},
        LevelPlan{24,
                  {Walk(0, 10), Walk(-3.5, 12), Walk(-3.5, 17), Strike("Watcher"), Walk(-3.5, 15.2),
                   Walk(0, 15.2), Strike("Guard")}},
        LevelPlan{25,
                  {Walk(0, 7.6), Drop("FallingCrate/Rope", 3), Walk(-4, 7.6), Strike("Enemy A"),
                   Walk(-2, 13), Strike("Enemy B"), Walk(0, 15), Strike("Enemy C")}},
        LevelPlan{26,
                  {Walk(0, 4.3), Leap("WalkPoint 1"), Walk(0, 10.3), Leap("WalkPoint 2"),
                   Walk(0, 17.3), Drop("Bomb", 1), Walk(5, 28.5), Strike("ShooterEnemy")}},
        LevelPlan{27,
                  {Walk(0, 7.6), Drop("FallingBeam/Rope", 3), Walk(4, 7.6), Strike("Shooter 2"),
                   Walk(-1, 14), Strike("Watcher"), Walk(-2, 17), Walk(-6, 16), Walk(-6, 10.5),
                   Walk(-4.5, 10.5), Strike("Shooter 1")}},
        LevelPlan{28,
                  {Walk(-4, 14.5), Strike("Watcher 1"), Walk(-4, 17), Strike("Shooter 1"),
                   Walk(-1, 16), AfterShot("Shooter 2"), Walk(4, 14.5), Strike("Watcher 2"),
                   Walk(4, 17), Strike("Shooter 2")}},
        LevelPlan{
            29,
            {Walk(0, 4.3), Leap("WalkPoint 1"), Walk(0, 10.3), Leap("WalkPoint 2"), Walk(-3, 17.3),
             Drop("Bomb", 2), Walk(5, 21.5), Strike("Watcher"), Strike("ShooterEnemy")}},
        LevelPlan{30,
                  {Walk(0, 5.8), Leap("WalkPoint 1"), Leap("WalkPoint 2"), Walk(0, 14.3),
                   Drop("Bomb", 4), Walk(6, 16.5), Leap("WalkPoint 3"), Walk(6, 26.6),
                   Drop("FallingBeam/Rope", 2), Walk(2.5, 26), Walk(2, 27.5), Walk(-3, 32.5),
                   Strike("Watcher"), Walk(0, 31.5), Strike("ShooterEnemy")}}),
    [](const ::testing::TestParamInfo<LevelPlan>& info) {
        return "Level" + std::to_string(info.param.level);
    });

// The wrong order of kills: the enemy struck lands the hero in the sight of its watcher
// (or, in a group round a bomb, of the others), who is still alive.
class LevelWrongOrderTest : public LevelPlanTest {};

TEST_P(LevelWrongOrderTest, IsLost) {
    Load(GetParam().level);
    Play(GetParam().steps);
    Lost();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelWrongOrderTest,
    ::testing::Values(LevelPlan{13, {Walk(0, 15.5), Strike("Guard")}},
                      LevelPlan{16, {Walk(0, 11.5), Strike("Enemy B")}},
                      LevelPlan{19, {Walk(0, 19.5), Strike("ShooterEnemy")}},
                      LevelPlan{22, {Walk(0, 18.5), Strike("Enemy")}},
                      LevelPlan{17, {Walk(-2.5, 11.5), Strike("Enemy 1")}},
                      LevelPlan{20, {Walk(3, 17), Walk(0, 19.5), Strike("ShooterEnemy")}},
                      LevelPlan{24, {Walk(0, 15.2), Strike("Guard")}}),
    [](const ::testing::TestParamInfo<LevelPlan>& info) {
        return "Level" + std::to_string(info.param.level);
    });

// A laser across the way is lethal to a hero who walks into it instead of leaping.
TEST_F(EnemyLevelPlayTest, Level14IsLostByWalkingIntoTheFirstLaser) {
    Load(14);
    Engine::Input().SetScriptedJoystick({0.0f, 1.0f});
    Lost(10.0f);
    EXPECT_FALSE(hero->IsAlive());
}

}  // namespace
