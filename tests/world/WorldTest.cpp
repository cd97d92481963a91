/*
 * Checks the level objects a hero can aim at, pick up or be killed by: walk paths and points,
 * money bills and a laser. A shared fixture creates objects at world positions, and the money and
 * laser fixtures add a hero and the wiring those objects need. The path and point tests mostly
 * call the targets directly. The money and laser tests move objects and then step the engine,
 * because contacts and beam hits show up only once frames have run.
 */
#include "game/GameTestSupport.h"
#include "game/contracts/FindContract.h"
#include "platform/effects/LineRenderer.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "world/Laser.h"
#include "world/MoneyBill.h"
#include "world/PlayerInteraction.h"
#include "world/TestObject.h"
#include "world/WalkPath.h"
#include "world/WalkPoint.h"
#include "world/WalkPointMoving.h"

using namespace Corvane::World;
using Corvane::Core::IAimTarget;

namespace {

// The laser takes separate masks for what it kills and what cuts it, so the hero and the walls
// need different layers.
constexpr int kHeroLayer = 8;
constexpr int kWallLayer = 9;

class WorldTest : public GameTest::EngineTest {
protected:
    // The position is set after parenting and is in world space, so a child's coordinates do not
    // depend on where its parent stands.
    Platform::GameObject& At(Platform::GameObject& parent, std::string name, glm::vec3 p) {
        auto& o = parent.AddChild(Platform::GameObject::Create(std::move(name)));
        o.GetTransform().SetPosition(p);
        return o;
    }
    Platform::GameObject& RootAt(std::string name, glm::vec3 p) {
        auto& o = Root(std::move(name));
        o.GetTransform().SetPosition(p);
        return o;
    }
    // A walk path at height 1 from (0, 1, 0) to (10, 1, 0).
    WalkPath& Path(bool withEnd = true) {
        auto& o = RootAt("WalkPath", {5, 1, 0});
        auto& path = o.AddComponent<WalkPath>();
        path.starPoint.Reset(&At(o, "Start", {0, 1, 0}));
        // Leaving the end unset gives the half-configured path that one of the tests needs.
        if (withEnd)
            path.endPoint.Reset(&At(o, "End", {10, 1, 0}));
        return path;
    }
};

TEST_F(WorldTest, NearestPointOnFiniteLine) {
    struct Case {
        glm::vec3 start, end, pnt, expected;
    };
    const glm::vec3 a{0, 0, 0}, b{10, 0, 0};
    // In order: a point beside the middle, one before the start, one past the end, a segment
    // almost without length, and a reversed segment. Points beyond an end clamp to that end. The
    // tiny segment must answer its start, not a result spoiled by dividing by a length near zero.
    for (const Case& c :
         {Case{a, b, {5, 3, 4}, {5, 0, 0}}, Case{a, b, {-2, 1, 0}, a}, Case{a, b, {12, 0, -1}, b},
          Case{a, a + glm::vec3(1e-6f), {3, 3, 3}, a}, Case{b, a, {2, 0, 7}, {2, 0, 0}}}) {
        EXPECT_NEAR(
            glm::distance(WalkPath::NearestPointOnFiniteLine(c.start, c.end, c.pnt), c.expected),
            0.0f, 1e-5f);
    }
}

TEST_F(WorldTest, AWalkPathLandsOnTheSegmentAtItsOwnHeight) {
    WalkPath& path = Path();
    struct Case {
        glm::vec3 hit, expected;
    };
    // The hit is first moved to the path's height and then to the nearest point on the segment. So
    // (4, 0.2, 3) becomes (4, 1, 3) and lands on (4, 1, 0), while (14, 2, -1) lies past the end
    // and lands on (10, 1, 0).
    for (const Case& c : {Case{{4, 0.2f, 3}, {4, 1, 0}}, Case{{14, 2, -1}, {10, 1, 0}},
                          Case{{-3, 1, 0}, {0, 1, 0}}}) {
        EXPECT_NEAR(glm::distance(path.GetInteractPoint(c.hit), c.expected), 0.0f, 1e-5f);
    }
    EXPECT_NEAR(glm::distance(path.FindPointOnPath({5, 1, 2}), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(path.FindPointOnPath({20, 1, 0}), glm::vec3(10, 1, 0)), 0.0f, 1e-5f);
    EXPECT_TRUE(path.CanSteer());
    EXPECT_EQ(path.Priority(), 0);
}

TEST_F(WorldTest, AWalkPathWithAnUnsetEndLandsOnTheMovedHitAndIsNotSteeredAlong) {
    WalkPath& path = Path(false);
    // With no segment to land on, just the height changes, from 0.2 to the path's own 1.
    EXPECT_NEAR(glm::distance(path.GetInteractPoint({4, 0.2f, 3}), glm::vec3(4, 1, 3)), 0.0f,
                1e-5f);
    EXPECT_FALSE(path.CanSteer());
    // Asked anyway, it answers the point itself instead of dereferencing the missing end.
    EXPECT_EQ(path.FindPointOnPath({7, 3, 2}), glm::vec3(7, 3, 2));
    // Several calls ran into the missing end, yet it is reported once.
    EXPECT_EQ(log.Count("endPoint is not set"), 1);
}

TEST_F(WorldTest, PointTargetsIgnoreTheHitAndPickupsKeepIt) {
    auto& pointObject = RootAt("WalkPoint", {3, 0, 3});
    auto& walkPoint = pointObject.AddComponent<WalkPoint>();
    walkPoint.point.Reset(&At(pointObject, "Point", {3, 0.5f, 4}));
    auto& bill = RootAt("Bill", {0, 0, 0}).AddComponent<MoneyBill>();
    auto& test = RootAt("Test", {0, 0, 0}).AddComponent<TestObject>();
    // Two different hits show that the walk point keeps answering its own marker, while the bill
    // and the test object hand back whatever they were given.
    for (glm::vec3 hit : {glm::vec3(2.5f, 0, 3), glm::vec3(3.4f, 0.9f, 2.2f)}) {
        EXPECT_EQ(walkPoint.GetInteractPoint(hit), glm::vec3(3, 0.5f, 4));
        EXPECT_EQ(bill.GetInteractPoint(hit), hit);
        EXPECT_EQ(test.GetInteractPoint(hit), hit);
    }
    struct Case {
        IAimTarget* target;
        int priority;
        glm::vec4 color;
    };
    // Going through the interface pointer checks the values that aiming code sees. The main-target
    // flag must start out false and hold once it is set.
    for (const Case& c : {Case{&walkPoint, 5, glm::vec4(1)}, Case{&bill, 2, {0, 1, 1, 1}},
                          Case{&test, 10, glm::vec4(1)}}) {
        EXPECT_EQ(c.target->Priority(), c.priority);
        EXPECT_EQ(c.target->AimColor(), c.color);
        EXPECT_FALSE(c.target->IsMainTarget());
        c.target->SetAsMainTarget(true);
        EXPECT_TRUE(c.target->IsMainTarget());
    }
}

TEST_F(WorldTest, AMovingWalkPointStartsMovingOnTheFirstLanding) {
    auto& platformObject = RootAt("Platform", {0, 0, 0});
    // Keeping the object inactive while it is wired lets it wake with its platform and point
    // already set.
    platformObject.SetActive(false);
    auto& platform = platformObject.AddComponent<Platform::MovingPlatform>();
    platform.SetAxis({1, 0, 0});
    platform.SetSpeed(2.0f);
    // A zero factor holds the platform still despite its speed of 2, so the thirty frames below
    // must leave it at the origin.
    platform.SetTranslationSpeedFactor(0.0f);
    platformObject.AddComponent<Platform::BoxCollider>();
    auto& moving = platformObject.AddComponent<WalkPointMoving>();
    moving.movingPlatform.Reset(&platform);
    moving.point.Reset(&At(platformObject, "Point", {0, 0.5f, 0}));
    platformObject.SetActive(true);

    Step(30);
    EXPECT_EQ(platformObject.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(moving.GetInteractPoint({9, 9, 9}), glm::vec3(0, 0.5f, 0));

    // A second landing must change nothing: the factor stays at 1 instead of building up.
    moving.OnJumpOn();
    moving.OnJumpOn();
    EXPECT_TRUE(platform.Enabled());
    EXPECT_EQ(platform.TranslationSpeedFactor(), 1.0f);
    Step(60);
    const float x = platformObject.GetTransform().Position().x;
    // Sixty frames at 2 units per second cover about 2 units, so this number relies on a frame of
    // about 1/60 s. The tolerance allows for a few frames of difference.
    EXPECT_NEAR(x, 2.0f, 0.1f);
    // The landing spot moves with it.
    EXPECT_NEAR(moving.GetInteractPoint({}).x, x, 1e-5f);
}

// Sets up a hero who collects money by touching it. He starts at x -3, away from the bills near
// the origin, so contact begins when a test moves him.
class MoneyTest : public WorldTest {
protected:
    void SetUp() override {
        auto& heroObject = RootAt("Hero", {-3, 0, 0});
        heroObject.AddComponent<Platform::SphereCollider>().SetIsTrigger(true);
        heroObject.AddComponent<Platform::RigidBody>().SetIsKinematic(true);
        interaction = &heroObject.AddComponent<PlayerInteraction>();
        auto& feedbacks = heroObject.AddComponent<Platform::FeedbackPlayer>();
        Platform::FeedbackEffect wait;
        wait.kind = Platform::FeedbackEffectKind::Wait;
        // The effect is a plain 0.1 s wait, and the counter goes up when it completes, so tests
        // must step past that time before they read pickupFeedbacks.
        wait.duration = 0.1f;
        feedbacks.effects.push_back(wait);
        feedbacks.OnComplete.Add([this] { ++pickupFeedbacks; });
        interaction->collectMoneyFeedbacks.Reset(&feedbacks);
        hero = &heroObject;
    }
    // The collider sits on a tagged child while the MoneyBill is on the root, so a pickup has to
    // get from the touched collider to the parent. With withBill false, the object is tagged as
    // money but has nothing to collect.
    Platform::GameObject& Bill(glm::vec3 p, bool withBill = true) {
        auto& o = RootAt("Bill", p);
        o.SetTag("Money");
        auto& box = o.AddChild(Platform::GameObject::Create("Collider"));
        box.SetTag("Money");
        box.AddComponent<Platform::BoxCollider>().SetIsTrigger(true);
        if (withBill)
            o.AddComponent<MoneyBill>();
        return o;
    }
    // The hero jumps straight to the position, and the three frames after it give physics time to
    // notice the contact.
    void MoveHero(glm::vec3 p) {
        hero->GetTransform().SetPosition(p);
        Step(3);
    }

    Platform::GameObject* hero = nullptr;
    PlayerInteraction* interaction = nullptr;
    int pickupFeedbacks = 0;
};

TEST_F(MoneyTest, ABillIsPickedUpOnceAndDisappears) {
    auto& bill = Bill({0, 0, 0});
    Step(2);
    MoveHero({0, 0, 0});
    EXPECT_EQ(interaction->CollectedCount(), 1);
    EXPECT_FALSE(bill.ActiveInHierarchy());
    EXPECT_TRUE(bill.GetComponent<MoneyBill>()->IsCollected());
    // Leaving and coming back would start a new contact if the bill were still there. The twenty
    // frames also outlast the 0.1 s feedback, so a second pickup would show in both counters.
    MoveHero({-3, 0, 0});
    MoveHero({0, 0, 0});
    Step(20);
    EXPECT_EQ(interaction->CollectedCount(), 1);
    EXPECT_EQ(pickupFeedbacks, 1);
}

// One object has the tag but no bill and the other has a bill but no tag, so a pickup needs both.
// The hero enters the first one twice, and the warning must still appear once.
TEST_F(MoneyTest, MoneyWithoutABillAndUntaggedCollidersAreIgnored) {
    auto& bare = Bill({0, 0, 0}, false);
    auto& untagged = RootAt("Crate", {0, 0, 5});
    untagged.AddComponent<Platform::BoxCollider>().SetIsTrigger(true);
    untagged.AddComponent<MoneyBill>();
    Step(2);
    MoveHero({0, 0, 0});
    MoveHero({-3, 0, 0});
    MoveHero({0, 0, 0});
    MoveHero({0, 0, 5});
    Step(20);
    EXPECT_EQ(interaction->CollectedCount(), 0);
    EXPECT_EQ(pickupFeedbacks, 0);
    EXPECT_TRUE(bare.ActiveInHierarchy());
    EXPECT_TRUE(untagged.ActiveInHierarchy());
    EXPECT_EQ(log.Count("has no MoneyBill"), 1);
}

// Wires a laser with two end points, a drawn line and an effect object at each end. The line on
// screen and the segment that kills are checked separately, because walls and autoUpdate affect
// the first but not the second.
class LaserTest : public WorldTest {
protected:
    // A beam from (-5, 1, 0) to (5, 1, 0) that kills on the hero's layer and is cut by walls.
    void SetUp() override {
        auto& laserObject = Root("Laser");
        laserObject.SetActive(false);
        laser = &laserObject.AddComponent<Laser>();
        line = &laserObject.AddComponent<Platform::LineRenderer>();
        laser->lineRenderer.Reset(line);
        laser->pointA.Reset(&At(laserObject, "A", {-5, 1, 0}));
        laser->pointB.Reset(&At(laserObject, "B", {5, 1, 0}));
        laser->beamStart.Reset(&At(laserObject, "StartFx", {-5, 1, 0}));
        laser->beamEnd.Reset(&At(laserObject, "EndFx", {5, 1, 0}));
        laser->attackLayer = Platform::LayerMask::Of(kHeroLayer);
        laser->hitLayer = Platform::LayerMask::Of(kWallLayer);
        laserObject.SetActive(true);
    }
    // The collider is on a child and the player component on the root, so the laser has to look
    // upwards from what it hits.
    GameTest::StandInPlayer& Hero(glm::vec3 p) {
        auto& o = RootAt("Hero", p);
        o.SetLayer(kHeroLayer);
        auto& body = o.AddChild(Platform::GameObject::Create("Body"));
        body.SetLayer(kHeroLayer);
        body.AddComponent<Platform::CapsuleCollider>();
        return o.AddComponent<GameTest::StandInPlayer>();
    }
    void Wall(glm::vec3 p) {
        auto& o = RootAt("Wall", p);
        o.SetLayer(kWallLayer);
        o.AddComponent<Platform::BoxCollider>().SetSize({0.2f, 3, 3});
    }

    Laser* laser = nullptr;
    Platform::LineRenderer* line = nullptr;
};

TEST_F(LaserTest, TheBeamKillsAHeroOnItsSegmentEveryFrameItIsThere) {
    auto& hero = Hero({0, 0, 4});
    Step(5);
    EXPECT_EQ(hero.laserHits, 0);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(5, 1, 0));
    // A static collider moved by hand is seen by the queries after the next physics step.
    hero.GetTransform().SetPosition({0, 1, 0});
    Step(2);
    // At least one hit is asked for, not an exact number, because it depends on which frame first
    // sees the moved collider.
    EXPECT_GE(hero.laserHits, 1);
    EXPECT_FALSE(hero.IsAlive());
    hero.GetTransform().SetPosition({0, 0, 4});
    // These frames let physics catch up with the hero leaving the beam. Only then is the count
    // taken, and it must stay the same for five more frames.
    Step(2);
    const int hits = hero.laserHits;
    Step(5);
    EXPECT_EQ(hero.laserHits, hits);
}

TEST_F(LaserTest, AWallCutsTheDrawnBeamButNotTheLethalSegment) {
    Wall({-1, 1, 0});
    auto& hero = Hero({2, 1, 0});
    Step(2);
    // The wall is 0.2 thick and centred at x -1, so a beam coming from x -5 meets its near face at
    // -1.1. The hero at x 2 stands behind it and is hit all the same.
    EXPECT_NEAR(line->GetPosition(1).x, -1.1f, 1e-3f);
    EXPECT_EQ(line->GetPosition(0), glm::vec3(-5, 1, 0));
    EXPECT_GE(hero.laserHits, 1);
    // The two effect objects face each other along the beam, the start towards +x and the end
    // towards -x.
    const glm::vec3 startFacing = laser->beamStart->GetTransform().Forward();
    const glm::vec3 endFacing = laser->beamEnd->GetTransform().Forward();
    EXPECT_NEAR(glm::distance(startFacing, glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(endFacing, glm::vec3(-1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(LaserTest, AMovingEndIsFollowedWhileAutoUpdateIsOn) {
    Step();
    laser->pointB->GetTransform().SetPosition({5, 1, 5});
    Step();
    EXPECT_EQ(line->GetPosition(1), glm::vec3(5, 1, 5));
    // From (-5, 1, 0) to (5, 1, 5) the beam runs along (10, 0, 5), and the start effect has to
    // turn to match.
    EXPECT_NEAR(glm::distance(laser->beamStart->GetTransform().Forward(),
                              glm::normalize(glm::vec3(10, 0, 5))),
                0.0f, 1e-4f);
    laser->autoUpdate = false;
    laser->pointB->GetTransform().SetPosition({5, 1, -5});
    // The segment now runs from (-5, 1, 0) to (5, 1, -5), and its midpoint is (0, 1, -2.5). The
    // line still drawn passes x 0 at z 2.5, five units away, so a hit here can come only from the
    // moved segment.
    auto& hero = Hero({0, 1, -2.5f});  // on the moved segment: it still kills
    Step();
    EXPECT_EQ(line->GetPosition(1), glm::vec3(5, 1, 5));
    EXPECT_EQ(hero.laserHits, 1);
}

}  // namespace
