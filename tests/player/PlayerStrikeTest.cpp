/*
 * Plays the hero's leap and strike at an enemy, the grab from above and the choice between the
 * two, frame by frame in a small built scene. The fixture supplies the enemy and a hero with known
 * jump settings. Tests then aim or enter a state directly, run frames until the phase or state
 * changes, and check the enemy, the hero's place and the state. Leap tests go in the order Setup,
 * AddEnemy, one frame, AimAt, PressAim.
 */
#include "player/states/PlayerJumpAndKillEnemy.h"

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "player/HeroTestSupport.h"
#include "player/PlayerEvent.h"
#include "player/PlayerWebBrain.h"
#include "world/WalkPath.h"

namespace {

using namespace HeroTest;
using Corvane::EnemySystem::Enemy;
using Corvane::Player::PlayerWebBrain;
using Corvane::Player::States::KillEnemyState;

// Measured in the xz plane, so a difference in height does not add to the gap.
float Horizontal(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class StrikeScene : public HeroScene {
protected:
    // The position is the enemy's feet: a capsule 1.8 high centred at 0.9 spans 0 to 1.8 above it.
    Enemy& AddEnemy(const glm::vec3& position) {
        GameObject& o = Make("Enemy", position, kTargetLayer);
        o.SetTag("Enemy");
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        Enemy& enemy = o.AddComponent<Enemy>();
        enemy.col.Reset(&capsule);
        return enemy;
    }

    // The speed decides what a test can catch in flight: 9 units take 0.45 s at 20, while 10 units
    // take 2 s at 5.
    void Setup(float speed = 20.0f) {
        MakeHero(glm::vec3(0.0f), [&](Corvane::Player::PlayerController& p) {
            p.jumpAndKillEnemy.jumpSpeed = speed;
            p.jumpAndKillEnemy.body.Reset(body);
            p.jumpAndKillEnemy.jumpCurve =
                AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.2f}, {1.0f, 0.0f}});
            p.jumpAndKillEnemy.attackHitFeedbacks.Reset(&Feedbacks("Hit"));
        });
        Frames(2);
    }

    auto& Strike() { return player->jumpAndKillEnemy; }
};

class StrikeAtFrameTime : public StrikeScene, public ::testing::WithParamInterface<float> {};

TEST_P(StrikeAtFrameTime, AnAimPressOnAnEnemyLeapsAtItAndStrikes) {
    const float dt = GetParam();
    Setup();
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 9.0f});
    Frames(1, dt);
    AimAt({0.0f, 1.0f, 9.0f});
    PressAim(dt);
    // Checked first, because the wait below would have its condition met from the start if the
    // strike had not been entered.
    ASSERT_EQ(player->CurrentState(), &Strike());
    const int frames = FramesUntil([&] { return player->CurrentState() != &Strike(); }, 3.0f, dt);
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_EQ(player->CurrentState(), &player->playerIdleState);
    // It stands where the flight ended, short of the enemy, facing it, body lowered.
    const float gap = Horizontal(HeroPosition(), enemy.GetTransform().Position());
    EXPECT_LE(gap, Corvane::Player::States::PlayerJumpAndKillEnemy::kReachDistance + 1e-3f);
    EXPECT_GE(gap, Corvane::Player::States::PlayerJumpAndKillEnemy::kStopShort - 1e-3f);
    EXPECT_EQ(body->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(player->CurrentVelocity, glm::vec3(0.0f));
    // A dot product above 0.99 lets the heading be off by about 8 degrees.
    EXPECT_GT(glm::dot(player->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.99f);
    // 9 units at 20 per second, then a quarter second at the enemy: well within a second.
    EXPECT_LT(frames * dt, 1.0f);
}

// At 0.1 s a single frame covers 2 units at speed 20, so the long frames check that a big step
// still ends within the same bounds.
INSTANTIATE_TEST_SUITE_P(FrameTimes, StrikeAtFrameTime,
                         ::testing::Values(1.0f / 60.0f, 0.05f, 0.1f));

TEST_F(StrikeScene, WithoutTheHitActionTheStrikeComesAQuarterSecondAfterReaching) {
    Setup();
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 6.0f});
    Frames(1);
    AimAt({0.0f, 1.0f, 6.0f});
    PressAim();
    FramesUntil([&] { return Strike().Phase() == KillEnemyState::KillEnemy; }, 2.0f);
    ASSERT_EQ(Strike().Phase(), KillEnemyState::KillEnemy);
    // 13 frames are about 0.217 s, just short of the quarter second; the wait below allows 0.1 s
    // more.
    Frames(13);
    EXPECT_TRUE(enemy.IsAlive()) << "not before a quarter second";
    FramesUntil([&] { return !enemy.IsAlive(); }, 0.1f);
    EXPECT_FALSE(enemy.IsAlive());
}

TEST_F(StrikeScene, TheHitActionStrikesAtOnceMidFlightAndLowersTheBody) {
    Setup(5.0f);
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 10.0f});
    Frames(1);
    AimAt({0.0f, 1.0f, 10.0f});
    PressAim();
    // Half a second at speed 5 covers about 2.5 of the 10 units, so the body is still on the
    // rising part of the curve.
    Frames(30);
    ASSERT_EQ(Strike().Phase(), KillEnemyState::JumpForward);
    EXPECT_GT(body->GetTransform().LocalPosition().y, 0.1f);
    // No frame runs between the trigger and the checks, so the kill, the return to idle and the
    // lowering must all happen inside this call.
    Corvane::Player::PlayerEvent::Trigger("OnAttackHit");
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_EQ(player->CurrentState(), &player->playerIdleState);
    EXPECT_EQ(body->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(StrikeScene, AnEnemyThatMovesDuringTheFlightIsFollowed) {
    Setup();
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 8.0f});
    Frames(1);
    AimAt({0.0f, 1.0f, 8.0f});
    PressAim();
    Frames(3);
    // The hero has flown about 1 unit. Had it kept to the old place at z 8, it would end about 4.5
    // units from the enemy, far outside the 0.75 allowed.
    enemy.GetTransform().SetPosition({4.0f, 0.0f, 10.0f});
    FramesUntil([&] { return Strike().Phase() == KillEnemyState::KillEnemy; }, 2.0f);
    EXPECT_LE(Horizontal(HeroPosition(), {4.0f, 0.0f, 10.0f}), 0.75f + 1e-3f);
}

TEST_F(StrikeScene, AGrabYanksTheEnemyBelowTheHeroAndItsDeathCounts) {
    Setup();
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 5.0f});
    Frames(1);
    auto& grab = player->GrabEnemyState();
    // The checks right after this run before any frame: the enemy stops counting as alive at once,
    // while HasDied turns true only as the grab runs.
    grab.GrabEnemy(enemy);
    EXPECT_EQ(player->CurrentState(), &grab);
    EXPECT_FALSE(enemy.IsAlive()) << "not alive from the first moment";
    EXPECT_FALSE(enemy.HasDied());
    const glm::vec3 hero = HeroPosition();
    const int frames = FramesUntil([&] { return player->CurrentState() != &grab; }, 2.0f);
    EXPECT_TRUE(enemy.HasDied()) << "the grab kill runs the death sequence";
    EXPECT_EQ(player->CurrentState(), &player->playerIdleState);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), hero - glm::vec3(0, 3, 0)), 0.05f);
    EXPECT_NEAR(frames / 60.0f, 0.5f, 0.1f) << "without a rope only the 0.5 s jump remains";
}

TEST_F(StrikeScene, AHeroThatDiesDuringAGrabStaysDead) {
    Setup();
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 5.0f});
    Frames(1);
    player->GrabEnemyState().GrabEnemy(enemy);
    // Ten frames fall inside the 0.5 s jump, and the 60 after the death run past its end, where a
    // grab otherwise returns the hero to idle.
    Frames(10);
    player->DieFromLaser(*player);
    Frames(60);
    EXPECT_TRUE(enemy.HasDied());
    EXPECT_EQ(player->CurrentState(), &player->playerLoseState);
}

// An enemy height above 0 means "level with the hero" and is replaced by the hero's actual height
// before the check.
struct BrainCase {
    const char* what;
    bool onPath;
    glm::vec3 enemy;
    PlayerWebBrain::EnemyKillType expected;
};

TEST_F(StrikeScene, TheWebBrainGrabsOnlyFromAPathAboveWithinItsRadius) {
    // The box is 1 high and centred at 2.5, so its top is at 3, where the hero is put.
    GameObject& path = Make("Path", {0.0f, 2.5f, 0.0f}, kPathLayer);
    path.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 30.0f});
    path.AddComponent<Corvane::World::WalkPath>();
    MakeHero({0.0f, 3.0f, 0.0f}, [&](Corvane::Player::PlayerController& p) {
        p.GetGameObject().AddComponent<PlayerWebBrain>();
    });
    PlayerWebBrain& brain = *player->GetComponent<PlayerWebBrain>();
    // The first row meets every condition for a grab; each later row breaks one of them: distance,
    // height or path.
    const BrainCase cases[] = {
        {"3 lower, 10 away", true, {0.0f, 0.0f, 10.0f}, PlayerWebBrain::EnemyKillType::Grab},
        {"10.01 away", true, {0.0f, 0.0f, 10.01f}, PlayerWebBrain::EnemyKillType::MoveToEnemy},
        {"same height", true, {0.0f, 3.0f, 5.0f}, PlayerWebBrain::EnemyKillType::MoveToEnemy},
        {"not on a path", false, {0.0f, 0.0f, 4.0f}, PlayerWebBrain::EnemyKillType::MoveToEnemy},
    };
    Enemy& enemy = AddEnemy({0.0f, 0.0f, 10.0f});
    for (const BrainCase& c : cases) {
        SCOPED_TRACE(c.what);
        path.SetActive(c.onPath);
        player->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
        // Transform and motor are both put back, then a frame runs so that the current walk path
        // reflects the path's active state before the brain is asked.
        motor->SetPositionAndRotation({0.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        Frames(1);
        glm::vec3 at = c.enemy;
        if (at.y > 0.0f)
            at.y = HeroPosition().y;  // exactly the hero's height, wherever it stands
        enemy.GetTransform().SetPosition(at);
        EXPECT_EQ(player->CurrentWalkPath() != nullptr, c.onPath);
        EXPECT_EQ(brain.GetEnemyKillType({}, enemy), c.expected);
    }
}

}  // namespace
