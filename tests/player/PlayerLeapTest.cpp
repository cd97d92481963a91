// Leaps to walk targets: a walk point, a spot on a walk path and a moving walk point, at
// 1/60 s and at 0.1 s a frame; the rise that starts a default leap; a leap with no
// horizontal distance; the slow-motion factor following the idle state.
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "HeroTestSupport.h"
#include "platform/motor/CharacterMotor.h"
#include "world/WalkPath.h"
#include "world/WalkPoint.h"
#include "world/WalkPointMoving.h"

namespace HeroTest {
namespace {

float Horizontal(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// An aimable box whose interact point is fixed, whatever the hit.
class FixedPointTarget : public TestTarget {
public:
    glm::vec3 interactPoint{0.0f};
    glm::vec3 GetInteractPoint(const glm::vec3&) override { return interactPoint; }
};

class LeapScene : public HeroScene {
protected:
    // A pad 1 unit high whose top is at `top`, on `layer`, for `T` (WalkPoint or
    // WalkPointMoving) with its point at the middle of the top.
    template <typename T>
    T& Pad(const glm::vec3& top, std::function<void(GameObject&, T&)> configure = {}) {
        GameObject& o = Make("Pad", top, kTargetLayer);
        o.SetActive(false);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetSize({1.6f, 1.0f, 1.6f});
        box.SetCenter({0.0f, -0.5f, 0.0f});
        T& t = o.AddComponent<T>();
        t.point.Reset(&Make("Point", glm::vec3(0.0f), 0, &o));
        if (configure)
            configure(o, t);
        o.SetActive(true);
        return t;
    }

    // A walkway from (x0, top, z) to (x1, top, z) on the path layer.
    World::WalkPath& Walkway(float x0, float x1, float top, float z) {
        GameObject& o = Make("Walkway", {(x0 + x1) * 0.5f, top, z}, kPathLayer);
        o.SetActive(false);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetSize({x1 - x0, 0.4f, 1.0f});
        box.SetCenter({0.0f, -0.2f, 0.0f});
        World::WalkPath& path = o.AddComponent<World::WalkPath>();
        path.starPoint.Reset(&Make("Start", {x0 - (x0 + x1) * 0.5f, 0.0f, 0.0f}, 0, &o));
        path.endPoint.Reset(&Make("End", {x1 - (x0 + x1) * 0.5f, 0.0f, 0.0f}, 0, &o));
        o.SetActive(true);
        return path;
    }

    struct Flight {
        int frames = 0;  // until the idle state was back
        bool landed = false;
        bool receded = false;  // the horizontal distance to the goal ever grew
        float closest = 1e9f;  // least horizontal distance to the goal seen
    };
    // Presses the aim at `aimPoint` and flies until the hero is idle again.
    Flight Leap(const glm::vec3& aimPoint, const glm::vec3& goal, float dt) {
        Frames(3, dt);
        AimAt(aimPoint);
        PressAim(dt);
        Flight f;
        EXPECT_TRUE(player->IsLeaping());
        float last = Horizontal(HeroPosition(), goal);
        for (; f.frames * dt < 3.0f && player->IsLeaping(); ++f.frames) {
            engine.Frame(dt);
            const float now = Horizontal(HeroPosition(), goal);
            if (now > last + 1e-4f)
                f.receded = true;
            last = now;
            f.closest = std::min(f.closest, now);
        }
        f.landed = player->IsIdle();
        return f;
    }
};

TEST_F(LeapScene, LeapsLandOnTheirTargetAtAnyFrameTime) {
    enum class Kind { WalkPoint, PathSpot, MovingPoint };
    const struct {
        Kind kind;
        const char* label;
    } kinds[] = {{Kind::WalkPoint, "walk point"},
                 {Kind::PathSpot, "spot on a walk path"},
                 {Kind::MovingPoint, "moving walk point"}};
    for (const auto& k : kinds) {
        int framesAtSixty = 0;
        for (float dt : {1.0f / 60.0f, 0.1f}) {
            SCOPED_TRACE(std::string(k.label) + " at dt " + std::to_string(dt));
            MakeHero();
            glm::vec3 aimPoint, goal;
            World::WalkPointMoving* moving = nullptr;
            MovingPlatform* platform = nullptr;
            GameObject* targetObject = nullptr;
            switch (k.kind) {
                case Kind::WalkPoint: {
                    auto& t = Pad<World::WalkPoint>({0.0f, 1.0f, 10.0f});
                    targetObject = &t.GetGameObject();
                    aimPoint = goal = {0.0f, 1.0f, 10.0f};
                    break;
                }
                case Kind::PathSpot: {
                    auto& path = Walkway(-4.0f, 4.0f, 1.0f, 10.0f);
                    targetObject = &path.GetGameObject();
                    aimPoint = {2.0f, 1.0f, 10.0f};
                    goal = {2.0f, 1.0f, 10.0f};
                    break;
                }
                case Kind::MovingPoint: {
                    auto& t = Pad<World::WalkPointMoving>(
                        {0.0f, 1.0f, 10.0f}, [&](GameObject& o, World::WalkPointMoving& m) {
                            platform = &o.AddComponent<MovingPlatform>();
                            platform->SetAxis({1.0f, 0.0f, 0.0f});
                            platform->SetSpeed(1.0f);
                            platform->SetDistance(3.0f);
                            m.movingPlatform.Reset(platform);
                        });
                    moving = &t;
                    targetObject = &t.GetGameObject();
                    aimPoint = goal = {0.0f, 1.0f, 10.0f};
                    break;
                }
            }
            const Flight f = Leap(aimPoint, goal, dt);
            EXPECT_TRUE(f.landed);
            EXPECT_FALSE(f.receded) << "never past or around the landing point";
            EXPECT_LE(Horizontal(HeroPosition(), goal), 0.5f);
            EXPECT_FALSE(std::isnan(body->GetTransform().LocalPosition().y));
            EXPECT_EQ(body->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "body set down";
            if (dt < 0.05f)
                framesAtSixty = f.frames;
            else
                EXPECT_NEAR(f.frames * dt, framesAtSixty / 60.0f, dt + 1.0f / 60.0f)
                    << "lands within the time of a 1/60 s run, give or take a frame";
            if (moving) {
                EXPECT_TRUE(moving->HasJumpedOn());
                EXPECT_TRUE(platform->Enabled()) << "the moving walk point starts moving";
            }
            // The motor carries on from the landing place and the hero stands on the target.
            Frames(static_cast<int>(0.5f / dt), dt);
            EXPECT_TRUE(motor->Enabled());
            EXPECT_NEAR(HeroPosition().y, 1.0f, 0.1f);
            EXPECT_TRUE(player->IsGrounded());
            if (moving) {
                EXPECT_GT(targetObject->GetTransform().Position().x, 0.2f) << "it moved";
            }
            Destroy(&player->GetGameObject());
            Destroy(targetObject);
            Frames(1, dt);
        }
    }
}

TEST_F(LeapScene, ADefaultLeapRisesFirstThenFliesOn) {
    MakeHero();
    Pad<World::WalkPoint>({0.0f, 0.0f, 10.0f});
    Frames(3);
    AimAt({0.0f, 0.0f, 10.0f});
    PressAim();
    auto& leap = player->playerJumpToPointState;
    EXPECT_EQ(leap.Phase(), Player::States::JumpToPointState::JumpUp);
    EXPECT_NEAR(leap.EstimatedJumpDuration(), 0.5f, 0.01f) << "10 units at 20 per second";
    Frames(14);
    EXPECT_NEAR(HeroPosition().z, 0.0f, 1e-3f) << "rising straight up";
    EXPECT_GT(HeroPosition().y, 0.5f);
    Frames(16);
    EXPECT_EQ(leap.Phase(), Player::States::JumpToPointState::JumpForward);
    EXPECT_NEAR(HeroPosition().y, 2.0f, 0.35f) << "risen by jumpUpDst";
    EXPECT_GT(HeroPosition().z, 0.0f) << "flying on";
}

TEST_F(LeapScene, TheEndOfALeapPlaysItsFeedbackOnceAndTimeFollowsTheIdleState) {
    FeedbackPlayer& end = Feedbacks("EndJump");
    MakeHero(glm::vec3(0.0f), [&](Player::PlayerController& p) {
        p.playerJumpToPointState.endJumpFeedbacks.Reset(&end);
        p.playerJumpToPointState.shouldJumpUp = false;
    });
    Pad<World::WalkPoint>({0.0f, 0.0f, 10.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(timeScale->CurrentTimeScale(), 0.1f) << "slow from the first frame";
    Frames(2);
    AimAt({0.0f, 0.0f, 10.0f});
    int plays = 0;
    bool was = false;
    Engine::Input().ScriptedAimPress();
    engine.Frame(1.0f / 60.0f);
    Engine::Input().ScriptedAimRelease();
    EXPECT_FLOAT_EQ(timeScale->CurrentTimeScale(), 1.0f) << "full speed while leaping";
    for (int i = 0; i < 120 && !player->IsIdle(); ++i) {
        engine.Frame(1.0f / 60.0f);
        if (end.IsPlaying() && !was)
            ++plays;
        was = end.IsPlaying();
        EXPECT_FALSE(std::isnan(player->playerJumpToPointState.JumpTimer()));
    }
    EXPECT_TRUE(player->IsIdle());
    EXPECT_EQ(plays, 1);
    EXPECT_FLOAT_EQ(timeScale->CurrentTimeScale(), 0.1f) << "slow again once landed";
    EXPECT_NEAR(player->playerJumpToPointState.JumpTimer(), 0.475f, 0.03f)
        << "9.5 of 10 units at 20 per second";

    // The lose state leaves the factor at full speed.
    player->OnGameAction(Tessel::Core::GameAction::LoseGame);
    EXPECT_FLOAT_EQ(timeScale->CurrentTimeScale(), 1.0f);
}

TEST_F(LeapScene, ALeapWithNoHorizontalDistanceLandsWithoutNaN) {
    MakeHero();
    FixedPointTarget& t = Target<FixedPointTarget>("Above", {0.0f, 0.5f, 6.0f}, 10);
    t.interactPoint = glm::vec3(0.0f);  // where the hero stands
    Frames(3);
    AimAt({0.0f, 0.5f, 6.0f});
    PressAim();
    ASSERT_TRUE(player->IsLeaping());
    EXPECT_EQ(player->playerJumpToPointState.EstimatedJumpDuration(), 0.0f);
    FramesUntil([&] { return player->IsIdle(); }, 2.0f);
    EXPECT_TRUE(player->IsIdle());
    const glm::vec3 p = HeroPosition();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_FALSE(std::isnan(body->GetTransform().LocalPosition().y));
}

}  // namespace
}  // namespace HeroTest

namespace HeroTest {
namespace {

// Walking on a walkway that hangs over nothing: the path steers the hero toward its
// nearest point one second ahead, unless ordinary ground lies ahead or steering is off.
TEST_F(LeapScene, AWalkPathSteersOnlyWhereNoOrdinaryGroundLiesAhead) {
    struct Case {
        const char* label;
        bool walkOnWalkPath;
        bool groundAhead;  // an ordinary floor under the walkway's height
        bool steered;
    } cases[] = {
        {"over nothing", true, false, true},
        {"steering off", false, false, false},
        {"ground ahead", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A walkway along x at height 5, far above the floor (layer 9 at y = 0).
        World::WalkPath& path = Walkway(-10.0f, 10.0f, 5.0f, 0.0f);
        GameObject* ground = nullptr;
        if (c.groundAhead) {
            ground = &Make("Ground", {0.0f, 4.9f, 0.0f}, kGroundLayer);
            ground->AddComponent<BoxCollider>().SetSize({20.0f, 0.2f, 4.0f});
        }
        MakeHero({0.0f, 5.0f, 0.0f}, [&](Player::PlayerController& p) {
            p.playerIdleState.walkOnWalkPath = c.walkOnWalkPath;
        });
        Frames(5);
        ASSERT_EQ(player->CurrentWalkPath(), &path);
        Steer({0.6f, 0.6f});  // diagonal: half of it leads off the walkway
        Frames(1);
        const glm::vec3 v = player->CurrentVelocity;
        const float speed = glm::length(glm::vec2(v.x, v.z));
        if (c.steered) {
            EXPECT_NEAR(v.z, 0.0f, 1e-3f) << "toward the path's nearest point, along it";
            EXPECT_GT(v.x, 0.0f);
            EXPECT_NEAR(speed, glm::length(input->InputsBasedOnCamera()) * 5.0f, 1e-3f)
                << "at the speed the joystick asks for";
        } else {
            EXPECT_GT(v.z, 0.5f) << "free walking";
        }
        Steer({0.0f, 0.0f});
        Destroy(&player->GetGameObject());
        Destroy(&path.GetGameObject());
        if (ground)
            Destroy(ground);
        Frames(1);
    }
}

TEST_F(LeapScene, APathWithoutAnEndIsNotSteeredAlong) {
    World::WalkPath& path = Walkway(-10.0f, 10.0f, 5.0f, 0.0f);
    path.endPoint.Reset();
    MakeHero({0.0f, 5.0f, 0.0f});
    Frames(5);
    Steer({0.6f, 0.6f});
    Frames(2);
    EXPECT_GT(player->CurrentVelocity.z, 0.5f) << "walks freely, no null end to steer by";
}

}  // namespace
}  // namespace HeroTest
