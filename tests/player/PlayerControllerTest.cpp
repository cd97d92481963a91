// The hero's controller and idle walking: the spawn pose, landing, gravity, turning, the
// camera-relative walking direction and the state switch.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "HeroTestSupport.h"
#include "platform/math/MathUtil.h"
#include "platform/particles/ParticleSystem.h"
#include "player/PlayerAnimationEvents.h"

namespace HeroTest {
namespace {

// Turns +Z by q and takes the heading of the result in the XZ plane, in degrees from -180 to 180.
// Facing +Z gives 0 and facing +X gives atan2(1, 0) = 90; any tilt up or down drops out.
float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(HeroScene, SpawnPoseHoldsFromBeforeTheFirstFrame) {
    MakeHero({5.0f, 0.0f, 5.0f});
    GameObject& spawn = Make("Spawn", {2.0f, 0.0f, -3.0f});
    spawn.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});

    player->SetStartPos(spawn);
    EXPECT_NEAR(glm::distance(HeroPosition(), glm::vec3(2.0f, 0.0f, -3.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(player->GetTransform().Rotation()), 90.0f, 0.01f);
    // CurrentRotation is the facing the hero turns toward, so it has to match the pose too, or the
    // first steps would turn the hero away from the spawn direction.
    EXPECT_NEAR(Yaw(player->CurrentRotation), 90.0f, 0.01f);

    // Half a second of frames would expose a motor that still held the old place: (5, 0, 5) lies
    // about 8.5 units from the spawn point.
    Frames(30);
    EXPECT_NEAR(glm::distance(HeroPosition(), glm::vec3(2.0f, 0.0f, -3.0f)), 0.0f, 0.05f)
        << "the motor carries on from the spawn point";
    EXPECT_NEAR(Yaw(player->GetTransform().Rotation()), 90.0f, 0.01f);
    EXPECT_TRUE(player->IsGrounded());
}

TEST_F(HeroScene, LandingFiresOnLandOnceAndGravityRestsAtMinusTwo) {
    MakeHero({0.0f, 1.0f, 0.0f});
    int lands = 0;
    player->OnLand.Add([&] { ++lands; });
    EXPECT_FALSE(player->IsGrounded());

    // 1.5 s covers the one-unit drop and leaves time on the ground, where a landing reported on
    // every grounded frame would push the count past 1.
    Frames(90);
    EXPECT_EQ(lands, 1);
    EXPECT_TRUE(player->IsGrounded());
    EXPECT_EQ(player->GravityForce, glm::vec3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(player->CurrentVelocity, glm::vec3(0.0f, -2.0f, 0.0f)) << "no input: only the pull";

    // Forced off the ground: not grounded and no landing while it lasts.
    motor->ForceUnground(0.3f);
    // Six frames are 0.1 s, well inside the 0.3 s off the ground, so gravity has added a tenth of
    // its per-second value to the resting -2.
    Frames(6);
    EXPECT_FALSE(player->IsGrounded());
    EXPECT_EQ(lands, 1);
    EXPECT_NEAR(player->GravityForce.y, -2.0f + player->gravity * 6.0f / 60.0f, 1e-3f)
        << "falling accelerates from (0, -2, 0)";
}

TEST_F(HeroScene, TurnsOnlyWhileTheMotorMovesFasterThanATenth) {
    // moveSpeed 5: a deflection d walks at 5d m/s. The facing asked for is a quarter turn;
    // deflections of 0.1 or less do not overwrite it.
    struct Case {
        // At 5d m/s, 0.018 walks at 0.09, just under the 0.1 threshold, and 0.04 walks at 0.2,
        // above it.
        float deflection;
        bool turns;
    } cases[] = {{0.0f, false}, {0.018f, false}, {0.04f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deflection);
        // A new hero for each case starts at yaw 0, so a turn from one case cannot leak into the
        // next.
        Player::PlayerController& hero = MakeHero({0.0f, 0.0f, 0.0f});
        Frames(10);
        hero.CurrentRotation = Math::LookRotation({1.0f, 0.0f, 0.0f});
        Steer({0.0f, c.deflection});
        Frames(30);
        const float yaw = Yaw(hero.GetTransform().Rotation());
        if (c.turns)
            EXPECT_GT(yaw, 10.0f);
        else
            EXPECT_NEAR(yaw, 0.0f, 0.01f);
        // The deflection holds until it is changed; left on, it would move the next hero during
        // its ten settling frames.
        Steer({0.0f, 0.0f});
        Destroy(&hero.GetGameObject());
        Frames(1);
    }
}

TEST_F(HeroScene, WalksAlongTheCameraAtTheJoysticksLength) {
    MakeHero();
    Frames(5);
    Steer({1.0f, 1.0f});
    Frames(1);
    const glm::vec3 v = input->InputsBasedOnCamera();
    EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f) << "a full diagonal is not 1.41";
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.x, v.z, 1e-5f) << "the camera looks along +Z, tilted down";
    // Only x and z count here, since y carries the pull of -2. Each axis gets about 0.707 * 5 =
    // 3.54, which together make 5.
    EXPECT_NEAR(glm::length(glm::vec2(player->CurrentVelocity.x, player->CurrentVelocity.z)), 5.0f,
                1e-4f);
    Frames(30);
    const glm::vec3 p = HeroPosition();
    EXPECT_GT(p.x, 1.0f);
    EXPECT_GT(p.z, 1.0f);

    // A camera looking straight down flattens its forward to nothing: only the
    // horizontal deflection walks.
    camera->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // The stick is still at (1, 1); one frame works the direction out again from the tilted
    // camera.
    Frames(1);
    EXPECT_NEAR(input->InputsBasedOnCamera().z, 0.0f, 1e-5f);
    EXPECT_NEAR(input->InputsBasedOnCamera().x, 1.0f, 1e-5f);
}

TEST_F(HeroScene, SwitchingToTheCurrentStateChangesNothing) {
    FeedbackPlayer& enter = Feedbacks("IdleEnter");
    MakeHero(glm::vec3(0.0f), [&](Player::PlayerController& p) {
        p.playerIdleState.enterStateFeedbacks.Reset(&enter);
    });
    // Counting starts after MakeHero, so a state change made during setup is not included.
    int changes = 0;
    player->OnCurrentStateChanged.Add(
        [&](Player::PlayerState*, Player::PlayerState*) { ++changes; });
    // These frames move the clock past the entry time, so a renewed stamp would differ from
    // enteredAt.
    Frames(3);
    const float enteredAt = player->playerIdleState.EnterStateAt();
    // Stopped here so that IsPlaying below can only come from the repeated EnterState.
    enter.Stop();

    EXPECT_TRUE(player->playerIdleState.EnterState(*player));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(player->playerIdleState.EnterStateAt(), enteredAt);
    EXPECT_TRUE(enter.IsPlaying()) << "the enter set plays again all the same";
    EXPECT_EQ(player->CurrentStateName(), "PlayerIdleState");
    EXPECT_TRUE(player->playerIdleState.IsStateActive());
    EXPECT_FALSE(player->playerJumpToPointState.IsStateActive());
}

TEST_F(HeroScene, FootstepsRaiseDustOnlyWhileTheHeroReallyMoves) {
    MakeHero();
    auto& events = body->AddComponent<Player::PlayerAnimationEvents>();
    events.motor.Reset(motor);
    auto& dust = Make("Dust", glm::vec3(0.0f), 0, body).AddComponent<ParticleSystem>();
    // Dust that started by itself would already be emitting before the first footstep and spoil
    // the standing check.
    dust.playOnAwake = false;
    events.rightFootParticle.Reset(&dust);
    Frames(10);
    events.RightFoot();
    EXPECT_FALSE(dust.IsEmitting()) << "standing: the pull into the ground is no step";
    events.LeftFoot();  // no left-foot effect set: nothing to play
    Steer({0.0f, 1.0f});
    Frames(10);
    events.RightFoot();
    EXPECT_TRUE(dust.IsEmitting());
}

}  // namespace
}  // namespace HeroTest
