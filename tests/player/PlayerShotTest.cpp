// The web shot inside the idle state, presses that have nothing to act on, and the lose
// state: the shot routine still finishes when the hero dies during it.
#include <glm/geometric.hpp>

#include "HeroTestSupport.h"
#include "platform/physics/RigidBody.h"
#include "player/PlayerBody.h"
#include "player/PlayerEvent.h"
#include "player/PlayerState.h"
#include "player/web/WebProjectile.h"

namespace HeroTest {
namespace {

class ShotScene : public HeroScene {
protected:
    void SetUp() override {
        HeroScene::SetUp();
        GameObject& prefabObject = Make("ProjectilePrefab");
        prefabObject.SetActive(false);
        prefab = &prefabObject.AddComponent<Player::WebProjectile>();
        explosion = &Make("Explosion").AddComponent<FeedbackPlayer>();
        FeedbackEffect instant;
        instant.kind = FeedbackEffectKind::Wait;
        instant.duration = 0.0f;
        explosion->effects.push_back(instant);
        explosion->OnComplete.Add([this] { ++explosions; });
        MakeHero(glm::vec3(0.0f), [&](Player::PlayerController& p) {
            p.playerIdleState.projectilePrefab.Reset(prefab);
            p.playerIdleState.explosionFeedbacks.Reset(explosion);
        });
        target = &Target<TestShootTarget>("Bomb", {4.0f, 0.5f, 8.0f}, 200);
        Frames(3);
    }
    // Presses the aim at the bomb.
    void Shoot() {
        AimAt({4.0f, 0.5f, 8.0f});
        PressAim();
    }
    // Shots that reached the bomb once every projectile in flight has had time to arrive.
    int ShotsLanded() {
        Frames(90);
        return target->shots;
    }
    Player::WebProjectile* prefab = nullptr;
    FeedbackPlayer* explosion = nullptr;
    int explosions = 0;  // the explosion set's completions
    TestShootTarget* target = nullptr;
};

TEST_F(ShotScene, AShotTurnsWaitsForThePoseAndReleasesOneProjectile) {
    Shoot();
    EXPECT_TRUE(player->IsIdle()) << "the shot runs inside the idle state";
    EXPECT_EQ(player->playerIdleState.SubState(), Player::States::IdleStateState::Shoot);
    EXPECT_FALSE(motor->Enabled());

    // The joystick is ignored and the hero stays put while the shot runs.
    Steer({1.0f, 0.0f});
    Frames(20);
    EXPECT_NEAR(glm::length(glm::vec2(HeroPosition().x, HeroPosition().z)), 0.0f, 1e-3f);
    const glm::vec3 facing = player->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(4.0f, 0.0f, 8.0f)), facing), 1.0f, 1e-3f)
        << "turned to the target within 0.1 s";

    // A second press mid-shot and a press with nothing marked have nothing to act on.
    Shoot();
    EXPECT_TRUE(player->IsIdle());

    // "OnTimeToShoot" releases it before the second of waiting is over.
    Player::PlayerEvent::Trigger("OnTimeToShoot");
    Frames(2);
    EXPECT_EQ(player->playerIdleState.SubState(), Player::States::IdleStateState::Idle);
    EXPECT_TRUE(motor->Enabled());
    Frames(10);
    EXPECT_GT(HeroPosition().x, 0.5f) << "walking resumes while the projectile flies";
    EXPECT_EQ(ShotsLanded(), 1) << "one projectile: the press mid-shot started nothing";
    EXPECT_EQ(explosions, 1) << "the explosion set plays when it arrives";
}

TEST_F(ShotScene, WithoutThePoseTheProjectileLeavesAfterAboutASecond) {
    Shoot();
    const int frames = FramesUntil(
        [&] { return player->playerIdleState.SubState() == Player::States::IdleStateState::Idle; },
        2.0f);
    EXPECT_NEAR(frames / 60.0f, 1.1f, 0.05f) << "0.1 s of turning, then 1 s of waiting";
    EXPECT_EQ(ShotsLanded(), 1);
}

TEST_F(ShotScene, APressWithNothingMarkedDoesNothing) {
    Shoot();
    FramesUntil(
        [&] { return player->playerIdleState.SubState() == Player::States::IdleStateState::Idle; },
        2.0f);
    ASSERT_EQ(ShotsLanded(), 1);
    // The bomb leaves the view: the aim remembers it but marks nothing.
    target->GetGameObject().SetActive(false);
    AimAt({4.0f, 0.5f, 8.0f});
    ASSERT_FALSE(aim->NearestAimResult().IsActive);
    ASSERT_TRUE(aim->NearestAimResult().AimTarget);
    PressAim();
    target->GetGameObject().SetActive(true);
    EXPECT_EQ(ShotsLanded(), 1) << "no second shot";
    EXPECT_EQ(player->playerIdleState.SubState(), Player::States::IdleStateState::Idle);
    EXPECT_TRUE(player->IsIdle());
}

TEST_F(ShotScene, TheShotFinishesWhenTheLoseStateInterruptsIt) {
    Shoot();
    Frames(10);
    player->DieFromLaser(*player);
    EXPECT_EQ(player->CurrentStateName(), "PlayerLoseState");
    EXPECT_FALSE(player->IsAlive());
    const glm::vec3 at = HeroPosition();
    Frames(80);
    EXPECT_EQ(player->playerIdleState.SubState(), Player::States::IdleStateState::Idle);
    EXPECT_TRUE(motor->Enabled()) << "the routine switched the motor back on";
    EXPECT_EQ(ShotsLanded(), 1) << "and released its projectile";
    EXPECT_EQ(player->CurrentVelocity, glm::vec3(0.0f));
    EXPECT_LT(glm::distance(HeroPosition(), at), 0.05f) << "the dead hero stays where it fell";

    // Dead: the aim button does nothing, and a second hit changes nothing.
    Shoot();
    player->KillByProjectile(*player);
    EXPECT_EQ(player->CurrentStateName(), "PlayerLoseState");
}

TEST_F(HeroScene, ALethalHitThenTheLoseBroadcastEntersTheLoseStateOnce) {
    auto counting = [&](const char* name, int& count) -> FeedbackPlayer& {
        FeedbackPlayer& f = Make(name).AddComponent<FeedbackPlayer>();
        FeedbackEffect wait;
        wait.kind = FeedbackEffectKind::Wait;
        wait.duration = 0.0f;
        f.effects.push_back(wait);
        f.OnComplete.Add([&count] { ++count; });
        return f;
    };
    int enters = 0, loses = 0;
    FeedbackPlayer& enter = counting("LoseEnter", enters);
    FeedbackPlayer& lose = counting("Lose", loses);
    GameObject* bone = nullptr;
    MakeHero(glm::vec3(0.0f), [&](Player::PlayerController& p) {
        p.playerLoseState.enterStateFeedbacks.Reset(&enter);
        p.loseFeedbacks.Reset(&lose);
        p.playerLoseState.playerBody.Reset(&body->AddComponent<Player::PlayerBody>());
        bone = &Make("Bone", {0.0f, 1.0f, 0.0f}, 14, body);
        bone->AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        RigidBody& rb = bone->AddComponent<RigidBody>();
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
    });
    // As in the hero template: the capsule neither meets the bones nor stands on them.
    world.IgnoreLayerCollision(8, 14);
    motor->settings.collidableLayers = LayerMask{~(1u << 14)};
    Frames(5);
    RigidBody& rb = *bone->GetComponent<RigidBody>();
    EXPECT_TRUE(rb.IsKinematic()) << "kinematic while the hero lives";

    player->DieFromLaser(*player);
    Frames(2);
    player->OnGameAction(Tessel::Core::GameAction::LoseGame);  // the game's broadcast
    Frames(2);
    EXPECT_EQ(enters, 2) << "the enter set plays again";
    EXPECT_EQ(loses, 1);
    EXPECT_FALSE(rb.IsKinematic());
    EXPECT_TRUE(rb.UseGravity());
    const float y = bone->GetTransform().Position().y;
    Frames(30);
    EXPECT_LT(bone->GetTransform().Position().y, y - 0.2f) << "the ragdoll falls";
}

}  // namespace
}  // namespace HeroTest
