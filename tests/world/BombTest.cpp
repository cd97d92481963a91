/*
 * Exercises two hazards that a shot sets off: a bomb that kills enemies within a radius and a held
 * crate that drops and kills enemies it lands on. Each fixture places its objects in an enemy
 * scene, and the tests fire through GotShoot() after at least one frame has passed. They then step
 * the scene and read who is alive, where objects are and which state the game is in.
 */
#include "world/Bomb.h"

#include <memory>

#include "enemies/EnemyTestSupport.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "world/FallObject.h"
#include "world/FallObjectAimTarget.h"

namespace {

using Corvane::EnemySystem::Enemy;
using Corvane::World::Bomb;
using Corvane::World::FallObject;
using Corvane::World::FallObjectAimTarget;
using Tessel::Core::GameState;

// Adds bombs to the enemy scene. The blast kills within the GotShoot() call itself, so tests can
// check the enemies without stepping, while the bomb's disappearance and the win may need further
// frames.
class BlastTest : public EnemyTest::EnemyScene {
protected:
    // A bomb at `position`; with `feedbacks`, a feedback set of one wait of `wait` s.
    Bomb& AddBomb(const glm::vec3& position, bool feedbacks = true, float wait = 0.5f) {
        auto obj = Platform::GameObject::Create("Bomb");
        obj->GetTransform().SetPosition(position);
        obj->AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
        auto& bomb = obj->AddComponent<Bomb>();
        bomb.effectLayer = Platform::LayerMask::Of(EnemyTest::kEnemyLayer);
        // The wait effect does nothing visible and just gives the set a known length, which
        // decides how long the bomb remains after the shot. Without a set, dieFeedbacks stays
        // unset and the bomb takes its path without a delay.
        if (feedbacks) {
            auto& set = obj->AddComponent<Platform::FeedbackPlayer>();
            Platform::FeedbackEffect hold;
            hold.kind = Platform::FeedbackEffectKind::Wait;
            hold.duration = wait;
            set.effects.push_back(hold);
            bomb.dieFeedbacks.Reset(&set);
        }
        Scene().AddRoot(std::move(obj));
        return bomb;
    }
};

TEST_F(BlastTest, KillsEveryEnemyInsideTheRadiusEvenBehindAWallAndSparesTheRest) {
    // Capsules of radius 0.3: a centre 8.2 away still reaches into the default radius 8,
    // one 8.4 away does not.
    Enemy& near = AddEnemy("Near", {3, 0, 0});
    Enemy& edgeIn = AddEnemy("EdgeIn", {-8.2f, 0, 0});
    Enemy& edgeOut = AddEnemy("EdgeOut", {0, 0, 8.4f});
    Enemy& shielded = AddEnemy("Shielded", {0, 0, -5});
    // The wall stands at z -2.5, halfway between the bomb and the shielded enemy at z -5.
    AddWall({0, 1, -2.5f}, {6, 3, 0.5f});
    Bomb& bomb = AddBomb({0, 0, 0});
    Step();
    StartGame();
    Step();
    bomb.GotShoot();
    EXPECT_FALSE(near.IsAlive());
    EXPECT_FALSE(edgeIn.IsAlive());
    EXPECT_FALSE(shielded.IsAlive()) << "walls do not shield from the blast";
    EXPECT_TRUE(edgeOut.IsAlive());
    // Four enemies were added and three are dead, so the registry must have counted each death
    // once.
    EXPECT_EQ(registry->RemainingEnemiesCount(), 1);
}

TEST_F(BlastTest, TheBombStaysAimableUntilItsFeedbackEndsThenDisappears) {
    Bomb& bomb = AddBomb({0, 0, 0}, true, 0.25f);
    Step();
    bomb.GotShoot();
    // Five frames fall within the 0.25 s wait, and the thirty after them go well past it.
    Step(5);
    EXPECT_TRUE(bomb.GetGameObject().ActiveInHierarchy());
    // The aim point is one unit above the bomb's position, whatever hit point is passed in.
    EXPECT_EQ(bomb.GetInteractPoint({9, 9, 9}), glm::vec3(0, 1, 0));
    Step(30);
    EXPECT_FALSE(bomb.GetGameObject().ActiveInHierarchy());
}

TEST_F(BlastTest, TheLastEnemiesInABlastWinTheLevel) {
    Enemy& a = AddEnemy("A", {2, 0, 0});
    Enemy& b = AddEnemy("B", {-2, 0, 0});
    Bomb& bomb = AddBomb({0, 0, 0});
    Step();
    StartGame();
    Step();
    bomb.GotShoot();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    Step(5);
    EXPECT_EQ(game->CurrentState(), GameState::Win);
}

TEST_F(BlastTest, WithoutFeedbacksItStillBlastsAndDisappearsAtOnceWithOneWarning) {
    Enemy& enemy = AddEnemy("A", {2, 0, 0});
    Bomb& bomb = AddBomb({0, 0, 0}, false);
    Step();
    StartGame();
    Step();
    bomb.GotShoot();
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_FALSE(bomb.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(log.Count("dieFeedbacks is not set"), 1);
}

// Builds a crate and the separate handle that releases it. AddCrate() returns the handle, since
// that is what gets shot, and leaves the crate's component in fallObject for checking its height.
class FallTest : public EnemyTest::EnemyScene {
protected:
    // A crate held kinematic at `position` with its handle above it.
    FallObjectAimTarget& AddCrate(const glm::vec3& position, const glm::vec3& size) {
        auto crate = Platform::GameObject::Create("Crate");
        crate->GetTransform().SetPosition(position);
        crate->AddComponent<Platform::BoxCollider>().SetSize(size);
        auto& body = crate->AddComponent<Platform::RigidBody>();
        body.SetMass(50.0f);
        // A kinematic body ignores gravity, which is what keeps the crate hanging until the handle
        // is shot.
        body.SetIsKinematic(true);
        auto& fall = crate->AddComponent<FallObject>();
        fall.rb.Reset(&body);
        fallObject = &fall;
        Scene().AddRoot(std::move(crate));

        // The handle is a root object of its own, not a child of the crate, so it stays in place
        // when the crate falls.
        auto handle = Platform::GameObject::Create("Rope");
        handle->GetTransform().SetPosition(position + glm::vec3(0, 2, 0));
        auto& target = handle->AddComponent<FallObjectAimTarget>();
        target.fallObject.Reset(&fall);
        Scene().AddRoot(std::move(handle));
        return target;
    }

    void AddFloor() {
        auto floor = Platform::GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, which puts the floor's surface at y 0.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Platform::BoxCollider>().SetSize({40, 1, 40});
        Scene().AddRoot(std::move(floor));
    }

    FallObject* fallObject = nullptr;
};

TEST_F(FallTest, HeldUntilShotThenLandsOnTwoEnemiesAndKillsBoth) {
    AddFloor();
    Enemy& a = AddEnemy("A", {-1, 0.9f, 0});
    Enemy& b = AddEnemy("B", {1, 0.9f, 0});
    Enemy& away = AddEnemy("Away", {8, 0.9f, 0});
    // The crate is 4 wide and centred at x 0, so it covers x from -2 to 2. That takes in the
    // enemies at -1 and 1 and leaves the one at 8 well clear.
    FallObjectAimTarget& rope = AddCrate({0, 6, 0}, {4, 1, 2});
    Step();
    StartGame();
    Step(60);
    EXPECT_TRUE(a.IsAlive()) << "the crate is held until the web releases it";
    EXPECT_NEAR(fallObject->GetTransform().Position().y, 6.0f, 1e-4f);
    rope.GotShoot();
    Step(90);
    EXPECT_LT(fallObject->GetTransform().Position().y, 5.0f);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    EXPECT_TRUE(away.IsAlive());
    // The crate hung at y 6, the handle sits 2 above that, and the aim point is 1 above the
    // handle, giving 9 even after the crate has dropped.
    EXPECT_EQ(rope.GetInteractPoint({}), glm::vec3(0, 9, 0)) << "the handle stays aimable";
}

TEST_F(FallTest, LandingOnTheHeroOrTheFloorKillsNothing) {
    AddFloor();
    PlaceHero({0, 0.9f, 0});
    // The crate hangs directly over the hero, so he is what it meets first on its way down.
    FallObjectAimTarget& rope = AddCrate({0, 5, 0}, {2, 1, 2});
    Step();
    StartGame();
    rope.GotShoot();
    Step(120);
    EXPECT_EQ(game->CurrentState(), GameState::InGame);
    EXPECT_TRUE(player->alive);
}

}  // namespace
