// The character motor in small headless scenes: slopes, walls, ledges, moving platforms,
// placing, forcing off the ground, recovery from overlap and long frames.
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/motor/CharacterMotor.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/scene/Transform.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Walks at `walk`, falls under gravity while not on stable ground (as a hero's
// controller does), and records the callbacks of the last step.
struct Walker : ICharacterController {
    CharacterMotor* motor = nullptr;
    glm::vec3 walk{0.0f};
    glm::vec3 fall{0.0f};
    glm::vec3 extra{0.0f};  // added once at the next step (a jump)
    std::vector<std::string> calls;
    int steps = 0;

    void BeforeMotorUpdate(float) override {
        calls.clear();
        calls.push_back("before");
        ++steps;
    }
    void UpdateRotation(glm::quat&, float) override { calls.push_back("rotation"); }
    void UpdateVelocity(glm::vec3& velocity, float dt) override {
        calls.push_back("velocity");
        fall = motor->IsStableOnGround() ? glm::vec3(0, -2, 0) : fall + glm::vec3(0, -20, 0) * dt;
        fall += extra;
        extra = glm::vec3(0.0f);
        velocity = walk + fall;
    }
    void PostGroundingUpdate(float) override { calls.push_back("post-grounding"); }
    void AfterMotorUpdate(float) override { calls.push_back("after"); }
    void OnGroundHit(const Collider&, const HitStabilityReport&) override {
        calls.push_back("ground-hit");
    }
    void OnMovementHit(const Collider&, const HitStabilityReport&) override {
        calls.push_back("movement-hit");
    }
    void OnHitStability(const Collider&, HitStabilityReport&) override {
        calls.push_back("hit-stability");
    }
    void OnDiscreteCollision(const Collider&) override { calls.push_back("discrete-collision"); }
};

class MotorScene : public PhysicsScene {
protected:
    // A capsule of radius 0.5 and height 2 with its feet at `feet`, and its controller.
    CharacterMotor& Hero(const glm::vec3& feet, const std::string& name = "Hero") {
        GameObject& o = Make(name, feet);
        o.SetTag("Player");
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        capsule.SetCenter({0, 1, 0});
        CharacterMotor& m = o.AddComponent<CharacterMotor>();
        Walker& w = walkers.emplace_back();
        w.motor = &m;
        m.SetController(&w);
        return m;
    }
    static Walker& Of(CharacterMotor& m) { return *static_cast<Walker*>(m.Controller()); }
    static glm::vec3 Feet(const CharacterMotor& m) { return m.GetTransform().Position(); }
    // A plane rising along +Z at `degrees` from the floor at z = 2, in the lane at `x`.
    void Slope(float degrees, float x) {
        const float a = glm::radians(degrees);
        const float length = 12.0f, thick = 1.0f;
        const glm::vec3 n(0.0f, std::cos(a), -std::sin(a));
        const glm::vec3 top(x, 0.5f * length * std::sin(a), 2.0f + 0.5f * length * std::cos(a));
        BoxCollider& b = Box("Slope", top - n * (0.5f * thick), {3.0f, thick, length});
        b.GetTransform().SetRotation(glm::angleAxis(-a, glm::vec3(1, 0, 0)));
    }

    std::deque<Walker> walkers;
};

struct SlopeCase {
    float degrees;
    bool climbs;
};

TEST_F(MotorScene, WalksUpSlopesBelowTheLimitAndIsStoppedByThoseAbove) {
    const SlopeCase cases[] = {{20.0f, true}, {40.0f, true}, {60.0f, false}, {75.0f, false}};
    Floor();
    std::vector<CharacterMotor*> heroes;
    for (int i = 0; i < 4; ++i) {
        const float x = 5.0f * static_cast<float>(i) - 10.0f;
        Slope(cases[i].degrees, x);
        heroes.push_back(&Hero({x, 0, 0}));
        heroes.back()->settings.maxStableSlopeAngle = 50.0f;
        Of(*heroes.back()).walk = {0, 0, 3};
    }
    Seconds(2.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].degrees);
        const glm::vec3 feet = Feet(*heroes[static_cast<std::size_t>(i)]);
        if (cases[i].climbs) {
            // Up the slope and standing on it: the surface is at tan(a) (z - 2), and the
            // round bottom touches it a little uphill, r (1 / cos a - 1) above.
            const float a = glm::radians(cases[i].degrees);
            const float surface =
                std::tan(a) * (feet.z - 2.0f) + 0.5f * (1.0f / std::cos(a) - 1.0f);
            EXPECT_GT(feet.z, 4.0f);
            EXPECT_NEAR(feet.y, surface, 0.05f);
            EXPECT_TRUE(heroes[static_cast<std::size_t>(i)]->IsStableOnGround());
        } else {
            EXPECT_LT(feet.z, 2.2f);
            EXPECT_LT(feet.y, 0.35f);
        }
    }
}

TEST_F(MotorScene, SlidesAlongAWallAndNeverPassesIt) {
    Floor();
    Box("Wall", {1.5f, 1.5f, 0}, {1.0f, 3.0f, 40.0f});  // its face at x = 1
    CharacterMotor& m = Hero({0, 0, 0});
    Of(m).walk = glm::normalize(glm::vec3(1, 0, 1)) * 4.0f;
    for (int i = 0; i < 50; ++i) {
        Steps();
        ASSERT_LE(Feet(m).x, 0.5f - 0.01f) << "step " << i;
    }
    EXPECT_GT(Feet(m).x, 0.4f);
    EXPECT_GT(Feet(m).z, 2.5f) << "the move along the wall is kept";
    EXPECT_TRUE(m.IsStableOnGround());
}

TEST_F(MotorScene, StepsOntoLowLedgesOnly) {
    Floor();
    Box("Low", {-3, 0.1f, 3}, {3, 0.2f, 2});   // 0.2 high
    Box("High", {3, 0.25f, 3}, {3, 0.5f, 2});  // 0.5 high
    CharacterMotor& low = Hero({-3, 0, 0}, "A");
    CharacterMotor& high = Hero({3, 0, 0}, "B");
    Of(low).walk = Of(high).walk = {0, 0, 2};
    Seconds(1.5f);
    EXPECT_GT(Feet(low).z, 2.5f);
    EXPECT_NEAR(Feet(low).y, 0.2f, 0.05f);
    EXPECT_TRUE(low.IsStableOnGround());
    EXPECT_LT(Feet(high).z, 1.6f);
    EXPECT_LT(Feet(high).y, 0.05f);
}

struct PlatformCase {
    const char* name;
    glm::vec3 axis;
};

TEST_F(MotorScene, AMovingPlatformCarriesAMotorStandingOnIt) {
    const PlatformCase cases[] = {{"sideways", {1, 0, 0}}, {"up", {0, 1, 0}}, {"down", {0, -1, 0}}};
    std::vector<CharacterMotor*> heroes;
    std::vector<GameObject*> platforms;
    for (int i = 0; i < 3; ++i) {
        const float z = 6.0f * static_cast<float>(i);
        BoxCollider& deck = Box("Deck", {0, 4.5f, z}, {3, 1, 3});  // its top at y = 5
        auto& mover = deck.GetGameObject().AddComponent<MovingPlatform>();
        mover.SetTranslationSpeedFactor(0.0f);
        platforms.push_back(&deck.GetGameObject());
        heroes.push_back(&Hero({0, 5.0f, z}));
    }
    Seconds(0.2f);  // settle, the platforms still
    for (CharacterMotor* m : heroes)
        ASSERT_TRUE(m->IsStableOnGround());
    for (int i = 0; i < 3; ++i) {
        auto* mover = platforms[static_cast<std::size_t>(i)]->GetComponent<MovingPlatform>();
        // The axis is content; a fresh platform for each case is the same as setting it.
        mover->SetAxis(cases[i].axis);
        mover->SetTranslationSpeedFactor(1.0f);  // 1 m/s
    }
    for (int step = 0; step < 50; ++step) {
        Steps();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(cases[i].name);
            const float top =
                platforms[static_cast<std::size_t>(i)]->GetTransform().Position().y + 0.5f;
            const glm::vec3 feet = Feet(*heroes[static_cast<std::size_t>(i)]);
            ASSERT_GE(feet.y, top - 1e-3f) << "step " << step;
            ASSERT_LE(feet.y, top + 0.05f) << "step " << step;
            ASSERT_TRUE(heroes[static_cast<std::size_t>(i)]->IsStableOnGround()) << step;
        }
    }
    EXPECT_NEAR(Feet(*heroes[0]).x, 1.0f, 0.05f) << "carried along, not left behind";
    EXPECT_NEAR(platforms[0]->GetTransform().Position().x, 1.0f, 1e-3f);
}

TEST_F(MotorScene, PlacedAtOnceWithoutSweepingOrTurning) {
    Floor();
    Box("Wall", {0, 1.5f, 3}, {10, 3, 1});
    CharacterMotor& m = Hero({0, 0, 0});
    Steps(5);
    const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Behind the wall: a sweep would have stopped at it.
    m.SetPositionAndRotation({0, 0, 6}, facing);
    EXPECT_EQ(Feet(m), glm::vec3(0, 0, 6));
    EXPECT_NEAR(glm::dot(m.GetTransform().Rotation(), facing), 1.0f, 1e-6f);
    Steps();
    EXPECT_NEAR(Feet(m).z, 6.0f, 1e-4f);
    EXPECT_NEAR(glm::abs(glm::dot(m.Rotation(), facing)), 1.0f, 1e-6f)
        << "the controller's rotation starts from the placed one";
    EXPECT_TRUE(m.IsStableOnGround());
}

TEST_F(MotorScene, ForcedOffTheGroundItLeavesItAndLandsAgain) {
    Floor();
    CharacterMotor& m = Hero({0, 0, 0});
    Steps(5);
    ASSERT_TRUE(m.IsStableOnGround());

    // Without forcing, an upward push is held to the ground (it snaps back).
    Of(m).extra = {0, 3, 0};
    Steps();
    EXPECT_TRUE(m.IsStableOnGround());
    EXPECT_LT(Feet(m).y, 0.05f);

    Of(m).extra = {0, 8, 0};
    m.ForceUnground(0.1f);
    EXPECT_FALSE(m.IsStableOnGround()) << "at once";
    EXPECT_TRUE(m.MustUnground());
    int airborne = 0;
    float highest = 0.0f;
    for (int i = 0; i < 200 && !(airborne > 0 && m.IsStableOnGround()); ++i) {
        Steps();
        highest = std::max(highest, Feet(m).y);
        // At the top of the jump, vertical speed near 0, it is still not on the ground.
        if (!m.IsStableOnGround())
            ++airborne;
    }
    EXPECT_FALSE(m.MustUnground());
    EXPECT_GT(highest, 1.0f);
    EXPECT_GT(airborne, 20);
    EXPECT_TRUE(m.IsStableOnGround());
    EXPECT_NEAR(Feet(m).y, 0.02f, 0.01f);
}

TEST_F(MotorScene, ACapsuleStartingInsideGeometryRecovers) {
    Floor();
    Box("Crate", {5, 0.5f, 0}, {2, 1, 2});  // its top at y = 1
    CharacterMotor& sunk = Hero({0, -0.6f, 0}, "Sunk");
    CharacterMotor& inCrate = Hero({5, 0.3f, 0}, "InCrate");
    Steps();
    EXPECT_GE(Feet(sunk).y, 0.0f);
    EXPECT_LT(Feet(sunk).y, 0.05f);
    EXPECT_GE(Feet(inCrate).y, 1.0f);
    EXPECT_LT(Feet(inCrate).y, 1.05f);
    EXPECT_EQ(Of(sunk).calls[1], "discrete-collision");
    Steps();
    EXPECT_TRUE(sunk.IsStableOnGround());
    EXPECT_TRUE(inCrate.IsStableOnGround());
}

TEST_F(MotorScene, NeverTunnelsOrSinksAtAFrameTimeOfATenthOfASecond) {
    Box("Thin", {0, -0.05f, 0}, {40, 0.1f, 40});  // a 10 cm floor, top at 0
    Box("Pane", {0, 1, 10}, {40, 2, 0.1f});       // a 10 cm wall, face at z = 9.95
    CharacterMotor& faller = Hero({-5, 30, 0}, "Faller");
    CharacterMotor& runner = Hero({5, 0, 0}, "Runner");
    Of(runner).walk = {0, 0, 40};
    for (int frame = 0; frame < 30; ++frame) {
        engine.Frame(0.1f);
        // Half the skin (1 cm) kept at least, whatever the speed.
        ASSERT_GE(Feet(faller).y, 0.01f) << frame;
        ASSERT_LE(Feet(runner).z, 9.95f - 0.5f - 0.01f) << frame;
        ASSERT_GE(Feet(runner).y, 0.01f) << frame;
    }
    EXPECT_TRUE(faller.IsStableOnGround());
    EXPECT_NEAR(Feet(runner).z, 9.45f, 0.05f);
}

TEST_F(MotorScene, CallsItsControllerInOrderWhileEnabledOnly) {
    Floor();
    CharacterMotor& m = Hero({0, 0, 0});
    Steps(3);
    const std::vector<std::string> grounded = {
        "before", "rotation", "velocity", "hit-stability", "ground-hit", "post-grounding", "after"};
    EXPECT_EQ(Of(m).calls, grounded);

    const int before = Of(m).steps;
    Of(m).walk = {0, 0, 3};
    m.SetEnabled(false);
    Steps(10);
    EXPECT_EQ(Of(m).steps, before);
    EXPECT_EQ(Feet(m).z, 0.0f);
    // Switched off, its capsule still stands in the world with the object's layer and tag.
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Hero");
    EXPECT_TRUE(hit.collider->CompareTag("Player"));
    m.SetEnabled(true);
    Steps(10);
    EXPECT_EQ(Of(m).steps, before + 10);
    EXPECT_NEAR(Feet(m).z, 0.6f, 0.01f);
}

TEST_F(MotorScene, APlatformWithATravelTurnsAtItsEndsAndStillsAtFactorZero) {
    BoxCollider& deck = Box("Deck", {0, 0, 0}, {2, 0.5f, 2});
    auto& mover = deck.GetGameObject().AddComponent<MovingPlatform>();
    // 1 m of travel along +X at 2 m/s: after 38 steps it has gone 1.52 m, so it is on its
    // way back, at 0.48.
    mover.SetAxis({2, 0, 0});  // need not be unit
    mover.SetSpeed(2.0f);
    mover.SetDistance(1.0f);
    Seconds(0.76f);
    EXPECT_NEAR(deck.GetTransform().Position().x, 0.48f, 1e-3f);
    EXPECT_LT(mover.Velocity().x, 0.0f);
    Seconds(0.5f);
    EXPECT_GE(deck.GetTransform().Position().x, 0.0f);
    mover.SetTranslationSpeedFactor(0.0f);
    const float x = deck.GetTransform().Position().x;
    Seconds(0.5f);
    EXPECT_EQ(deck.GetTransform().Position().x, x);
}

}  // namespace
