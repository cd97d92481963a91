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
        velocity = walk + fall + extra;
        extra = glm::vec3(0.0f);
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
        ASSERT_LE(Feet(m).x, 0.5f + 1e-3f) << "step " << i;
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

}  // namespace
