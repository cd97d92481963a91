// The helpers must give the same numbers as the engine the game's tuning was made for:
// the tables hold results of that engine's formulas worked out independently.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathUtil.h"

using namespace Platform;
using Math::kInfinity;

namespace {

// Holds one step: the inputs in SmoothDamp's own argument order, then the value it must return and
// the velocity it must leave behind.
struct SmoothDampCase {
    float current, target, velocity, smoothTime, maxSpeed, deltaTime;
    float expected, expectedVelocity;
};

TEST(MathUtilTest, SmoothDampFloatMatchesKnownSteps) {
    // In the fourth row the cap makes the target count as 2 units away (maxSpeed 2 times
    // smoothTime 1) instead of 10, so both expected results are a fifth of the first row's:
    // 0.172634 / 5 = 0.034527.
    const SmoothDampCase cases[] = {
        {0, 10, 0, 1, kInfinity, 0.1f, 0.172634f, 3.275789f},
        {0, 10, 0, 0.3f, kInfinity, 1.0f / 60.0f, 0.055920f, 6.629387f},
        // Moving away from the target at the start: the velocity turns round.
        {5, -5, 2, 0.5f, kInfinity, 0.02f, 5.007456f, -1.255548f},
        // maxSpeed caps how far ahead the target may pull.
        {0, 10, 0, 1, 2, 0.1f, 0.034527f, 0.655158f},
        {0, 100, 0, 2, 5, 0.5f, 0.905646f, 3.031451f},
        // A step that would pass the target stops on it, at rest.
        {9.99f, 10, 5, 1, kInfinity, 0.1f, 10.0f, 0.0f},
        // A long frame still lands short of the target.
        {0, 10, 0, 1, kInfinity, 1.0f, 5.588235f, 5.882353f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " st " << c.smoothTime
                                        << " max " << c.maxSpeed << " dt " << c.deltaTime);
        // SmoothDamp writes the new velocity through this argument, so it gets a copy and the
        // table row stays as it is.
        float velocity = c.velocity;
        float out =
            Math::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        EXPECT_NEAR(out, c.expected, 1e-4f);
        EXPECT_NEAR(velocity, c.expectedVelocity, 1e-4f);
    }
}

TEST(MathUtilTest, SmoothDampFollowsTheCriticallyDampedSpringAndNeverOvershoots) {
    // x(t) = target + (c + (v0 + w c) t) e^(-w t), w = 2 / smoothTime, c = x0 - target.
    const float smoothTime = 0.5f, w = 2.0f / smoothTime;
    float x = 0.0f, v = 0.0f;
    float previous = x;
    for (int i = 1; i <= 120; ++i) {
        x = Math::SmoothDamp(x, 10.0f, v, smoothTime, kInfinity, 1.0f / 60.0f);
        // Starting at rest below the target, x may rise or stay but not fall back, and may not
        // exceed 10.
        ASSERT_GE(x, previous) << "step " << i;
        ASSERT_LE(x, 10.0f) << "step " << i;
        previous = x;
        if (i == 60) {
            // 60 steps of 1/60 s make t = 1, and w is 4, so the exact spring gives 10 - 50 * e^-4
            // = 9.0842. The helper's own figure is 9.080640, which is why this comparison allows
            // 0.01 and the next two only 1e-4.
            float t = 1.0f;
            float exact = 10.0f + (-10.0f + (w * -10.0f) * t) * std::exp(-w * t);
            EXPECT_NEAR(x, exact, 0.01f);
            EXPECT_NEAR(x, 9.080640f, 1e-4f);
            EXPECT_NEAR(v, 2.941953f, 1e-4f);
        }
    }
}

// With a deltaTime of 0, position and velocity must come back exactly as given; a division by that
// time would show up here as NaN or infinity.
TEST(MathUtilTest, SmoothDampWithNoTimeChangesNothing) {
    float v = 3.0f;
    EXPECT_EQ(Math::SmoothDamp(1.0f, 5.0f, v, 0.3f, kInfinity, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
    glm::vec2 v2(1, 2);
    EXPECT_EQ(Math::SmoothDamp(glm::vec2(1, 1), glm::vec2(4, 4), v2, 0.3f, kInfinity, 0.0f),
              glm::vec2(1, 1));
    EXPECT_EQ(v2, glm::vec2(1, 2));
}

TEST(MathUtilTest, SmoothDampVectorsMoveLikeTheFloatAlongEachDirection) {
    // Along a unit direction the vector forms are the float form scaled by it.
    const glm::vec3 dir = glm::normalize(glm::vec3(1, 2, -2));
    const glm::vec2 dir2 = glm::normalize(glm::vec2(3, -4));
    for (float maxSpeed : {kInfinity, 2.0f}) {
        SCOPED_TRACE(maxSpeed);
        float x = 0, v = 0;
        glm::vec3 p(0), pv(0);
        glm::vec2 q(0), qv(0);
        for (int i = 0; i < 30; ++i) {
            x = Math::SmoothDamp(x, 10.0f, v, 1.0f, maxSpeed, 0.1f);
            p = Math::SmoothDamp(p, dir * 10.0f, pv, 1.0f, maxSpeed, 0.1f);
            q = Math::SmoothDamp(q, dir2 * 10.0f, qv, 1.0f, maxSpeed, 0.1f);
        }
        // dir * x is where the float result lies along the direction, so the length of the
        // difference catches a wrong distance as well as a sideways drift.
        EXPECT_NEAR(glm::length(p - dir * x), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(pv - dir * v), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(q - dir2 * x), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(qv - dir2 * v), 0.0f, 1e-4f);
    }
}

TEST(MathUtilTest, SmoothDampVectorCapsTheLengthNotEachAxis) {
    // Per-axis capping would let a diagonal run faster than maxSpeed.
    glm::vec2 v(0), p(0);
    // The target lies at 45 degrees, so a cap of 3 on each axis would allow a speed of 3 * sqrt(2)
    // = 4.24. In 200 steps of 0.02 s the point covers 12 units at most, so it stays far from the
    // target and the cap matters throughout.
    for (int i = 0; i < 200; ++i) {
        glm::vec2 next = Math::SmoothDamp(p, glm::vec2(100, 100), v, 0.5f, 3.0f, 0.02f);
        ASSERT_LE(glm::length(next - p) / 0.02f, 3.0f + 1e-3f) << "step " << i;
        p = next;
    }
    EXPECT_NEAR(p.x, p.y, 1e-4f);
}

TEST(MathUtilTest, SmoothDampVectorStopsOnTheTargetInsteadOfPassingIt) {
    // With 0.1 units left and a speed of 50, a step of 0.1 s would carry the point past 10. The
    // velocity must end at zero too, or the leftover speed would act on the next step.
    glm::vec3 v(50, 0, 0);
    glm::vec3 out =
        Math::SmoothDamp(glm::vec3(9.9f, 0, 0), glm::vec3(10, 0, 0), v, 1.0f, kInfinity, 0.1f);
    EXPECT_EQ(out, glm::vec3(10, 0, 0));
    EXPECT_EQ(v, glm::vec3(0));
}

TEST(MathUtilTest, MoveTowards) {
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {0, -10, 3, -3},
        {5, 5, 1, 5},  {0, 10, -2, -2},  // a negative step moves away
    };
    for (auto c : cases)
        EXPECT_FLOAT_EQ(Math::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;

    EXPECT_EQ(Math::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2, 0));
    EXPECT_EQ(Math::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 5.0f), glm::vec3(3, 4, 0));
    // The distance is 0 here, so dividing by it to get a direction would give NaN; the point must
    // simply stay.
    EXPECT_EQ(Math::MoveTowards(glm::vec2(1, 1), glm::vec2(1, 1), 0.0f), glm::vec2(1, 1));
    EXPECT_EQ(Math::MoveTowards(glm::vec2(0), glm::vec2(0, 2), 0.5f), glm::vec2(0, 0.5f));
}

TEST(MathUtilTest, LerpAndInverseLerpClamp) {
    struct Case {
        float a, b, t, lerp, unclamped;
    } cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, 1.5f, 10, 15}, {0, 10, -1, 0, -10},
        {10, 0, 0.25f, 7.5f, 7.5f}, {-4, 4, 0.5f, 0, 0},
    };
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(Math::Lerp(c.a, c.b, c.t), c.lerp) << c.a << " " << c.b << " " << c.t;
        EXPECT_FLOAT_EQ(Math::LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
    EXPECT_EQ(Math::Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 2.0f), glm::vec3(2, 4, 6));
    EXPECT_EQ(Math::Lerp(glm::vec4(0), glm::vec4(1), 0.5f), glm::vec4(0.5f));

    // With the ends reversed the share still counts from a: (2.5 - 10) / (0 - 10) = 0.75. Equal
    // ends must give 0, not the NaN of 0 / 0.
    struct Inverse {
        float a, b, value, expected;
    } inverses[] = {
        {0, 10, 2.5f, 0.25f}, {0, 10, 20, 1}, {0, 10, -5, 0}, {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0},
    };
    for (auto c : inverses)
        EXPECT_FLOAT_EQ(Math::InverseLerp(c.a, c.b, c.value), c.expected)
            << c.a << " " << c.b << " " << c.value;
}

TEST(MathUtilTest, AngleHelpersTakeTheShortWayRound) {
    // A half turn counts as +180, not -180, also for 0 to -540, which is one and a half turns
    // back. Whole turns drop out, so 720 to 45 gives 45.
    struct Delta {
        float current, target, expected;
    } deltas[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
        {0, 180, 180}, {720, 45, 45}, {-30, 30, 60}, {0, -540, 180},
    };
    for (auto c : deltas)
        EXPECT_NEAR(Math::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;

    struct Move {
        float current, target, maxDelta, expected;
    } moves[] = {
        {350, 10, 5, 355},  // across 0, not back through 180
        {350, 10, 50, 10},  // arrives on the target as given
        {10, 350, 5, 5},
        {0, 90, 30, 30},
    };
    for (auto c : moves)
        EXPECT_NEAR(Math::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
            << c.current << " -> " << c.target << " by " << c.maxDelta;

    // The result is not wrapped: 350 plus half of the 20 degree gap is 360, not 0. In the next
    // line t = 2 counts as 1, so 10 - 20 gives -10, not 350.
    EXPECT_NEAR(Math::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Math::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);

    float v = 0;
    float a = Math::SmoothDampAngle(350, 10, v, 0.3f, kInfinity, 0.1f);
    EXPECT_GT(a, 350.0f);  // turns forward through 360, not back through 180
    EXPECT_GT(v, 0.0f);

    EXPECT_NEAR(Math::Repeat(370, 360), 10, 1e-4f);
    // std::fmod would leave -10 as it is; Repeat must bring it up into the range.
    EXPECT_NEAR(Math::Repeat(-10, 360), 350, 1e-4f);
    // PingPong climbs to 2 and comes back: 3 is one past the turn, giving 1, and 5 is one into the
    // next climb, again 1.
    EXPECT_NEAR(Math::PingPong(3, 2), 1, 1e-5f);
    EXPECT_NEAR(Math::PingPong(5, 2), 1, 1e-5f);
}

TEST(MathUtilTest, VectorAngles) {
    EXPECT_NEAR(Math::Angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 5)), 90, 1e-4f);
    EXPECT_NEAR(Math::Angle(glm::vec3(1, 0, 0), glm::vec3(-2, 0, 0)), 180, 1e-4f);
    // A zero vector has no direction; dividing by its length would give NaN, so the answer is
    // fixed at 0.
    EXPECT_EQ(Math::Angle(glm::vec3(0), glm::vec3(1, 0, 0)), 0.0f);
    EXPECT_NEAR(Math::SignedAngle(glm::vec2(1, 0), glm::vec2(0, 1)), 90, 1e-4f);
    EXPECT_NEAR(Math::SignedAngle(glm::vec2(1, 0), glm::vec2(1, -1)), -45, 1e-4f);
    // Looking down +Y, the turn from +Z to +X is counter-clockwise.
    EXPECT_NEAR(Math::SignedAngle(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 90,
                1e-4f);
    EXPECT_NEAR(Math::SignedAngle(glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)), -90,
                1e-4f);
}

TEST(MathUtilTest, Rotations) {
    // Some of these are not unit length, so the length must not matter. Straight up and straight
    // down are parallel to the Y axis, where a cross product with it is zero and gives no right
    // axis.
    const glm::vec3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1},
                                  {1, 1, 1}, {0, 1, 0}, {0, -3, 0}};
    for (auto f : forwards) {
        SCOPED_TRACE(testing::Message() << f.x << "," << f.y << "," << f.z);
        glm::quat q = Math::LookRotation(f);
        glm::vec3 z = q * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(z - glm::normalize(f)), 0.0f, 1e-5f);
        // Up stays as upright as the forward allows: no roll.
        glm::vec3 right = q * glm::vec3(1, 0, 0);
        EXPECT_NEAR(right.y, 0.0f, 1e-5f);
    }
    EXPECT_EQ(Math::LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));

    glm::quat a(1, 0, 0, 0);
    glm::quat b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(Math::Angle(a, b), 90, 1e-3f);
    EXPECT_NEAR(Math::Angle(a, -b), 90, 1e-3f);  // the same rotation, the other sign
    glm::quat step = Math::RotateTowards(a, b, 30);
    EXPECT_NEAR(Math::Angle(a, step), 30, 1e-3f);
    EXPECT_NEAR(Math::Angle(step, b), 60, 1e-3f);
    // Taken at face value, -b lies 270 degrees from a; the step must still be 30 degrees.
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(a, -b, 30), a), 30, 1e-3f);
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(a, b, 120), b), 0, 1e-3f);
}

}  // namespace
