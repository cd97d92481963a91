/*
 * Plays particle emitters in a headless engine and checks births, ageing, limits and stopping
 * against counts worked out by hand. A test sets an emitter's public fields, calls Play, which
 * makes the first births at once, and then runs engine frames before it reads the live particles.
 * The counting tests repeat their cases at a short and a long frame time, because results must
 * follow the time played. The last test needs no engine: it builds scenes from JSON and expects
 * bad values to be refused.
 */
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace Platform {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The object stands away from the origin, so a particle that ignored its emitter's position
    // would fail the position checks.
    ParticleSystem& Emitter() {
        GameObject& o = Engine::Scenes().ActiveScene().CreateObject("Emitter");
        o.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        return o.AddComponent<ParticleSystem>();
    }
    // Frames of `dt` until `seconds` have passed (the count is rounded, not the time).
    void Run(float seconds, float dt) {
        // Adding a half before the cut rounds to the nearest count: 1.2 s is 72 frames at 1/60 s
        // and 12 at 0.1 s, even if the float division lands just below.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }
    // Sorted youngest first, so that a test need not rely on the order in which particles are
    // stored.
    static std::vector<float> Ages(const ParticleSystem& ps) {
        std::vector<float> ages;
        for (const Particle& p : ps.Particles())
            ages.push_back(p.age);
        std::sort(ages.begin(), ages.end());
        return ages;
    }

    // Declared before the engine, so it is constructed first and destroyed last, and spans the
    // engine's whole life.
    LogCapture log;
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 7}};
};

// Births at n / 8 s, lives of 0.5 s: at 1.2 s the births of 0.75, 0.875, 1.0 and 1.125 s
// are alive, whatever frame times led there.
TEST_F(ParticleSystemTest, CountAgeAndPlaceDependOnTimePlayedNotOnFrameTime) {
    for (float dt : {1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        ParticleSystem& ps = Emitter();
        ps.duration = 5.0f;
        ps.rateOverTime = 8.0f;
        ps.startLifetime = 0.5f;
        ps.startSpeed = 2.0f;
        ps.startSize = 1.0f;
        ps.endSize = 0.0f;
        ps.startColor = {1, 0, 0, 1};
        ps.endColor = {0, 0, 1, 0};
        ps.Play();
        EXPECT_EQ(ps.ParticleCount(), 1) << "the birth at 0 is at once";
        Run(1.2f, dt);

        // The youngest was born at 1.125 s, so its age is 1.2 - 1.125 = 0.075; the oldest, of 0.75
        // s, is 0.45. The birth of 0.625 s would be 0.575 old, past its life of 0.5.
        const std::vector<float> expected{0.075f, 0.2f, 0.325f, 0.45f};
        ASSERT_EQ(ps.ParticleCount(), 4);
        std::vector<float> ages = Ages(ps);
        for (std::size_t i = 0; i < ages.size(); ++i)
            EXPECT_NEAR(ages[i], expected[i], 1e-4f) << i;
        for (const Particle& p : ps.Particles()) {
            // The share of its life a particle has used: at age 0.2 it is 0.4, so size, red and
            // alpha are down to 0.6 and blue is up to 0.4.
            const float k = p.age / 0.5f;
            EXPECT_NEAR(p.position.y, 2.0f + 2.0f * p.age, 1e-4f) << "along the object's up";
            EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
            EXPECT_NEAR(p.size, 1.0f - k, 1e-4f);
            EXPECT_NEAR(p.color.r, 1.0f - k, 1e-4f);
            EXPECT_NEAR(p.color.b, k, 1e-4f);
            EXPECT_NEAR(p.color.a, 1.0f - k, 1e-4f);
        }
        Destroy(&ps.GetGameObject());
        engine.Frame(dt);
    }
}

TEST_F(ParticleSystemTest, EmissionEndsWithItsDurationUnlessItLoops) {
    struct Case {
        bool loop;
        int burst;
        int alive;  // after 1.05 s, lives of 10 s, births every 0.1 s over a 0.5 s duration
    };
    // No particle dies within the run, so the count is the sum of births. One pass gives those at
    // 0 to 0.4 s, 5 in all, and a burst adds 3 once. Looping gives 11 births from 0 to 1.0 s, and
    // the burst comes again at 0, 0.5 and 1.0 s: 11 + 9 = 20.
    for (Case c : {Case{false, 0, 5}, Case{false, 3, 8}, Case{true, 0, 11}, Case{true, 3, 20}}) {
        for (float dt : {1.0f / 60.0f, 0.1f}) {
            SCOPED_TRACE(testing::Message()
                         << "loop " << c.loop << " burst " << c.burst << " dt " << dt);
            ParticleSystem& ps = Emitter();
            ps.duration = 0.5f;
            ps.loop = c.loop;
            ps.burstCount = c.burst;
            ps.rateOverTime = 10.0f;
            ps.startLifetime = 10.0f;
            ps.Play();
            Run(1.05f, dt);
            EXPECT_EQ(ps.ParticleCount(), c.alive);
            EXPECT_EQ(ps.IsEmitting(), c.loop);
            Destroy(&ps.GetGameObject());
            engine.Frame(dt);
        }
    }
}

TEST_F(ParticleSystemTest, SlotsAreFixedAtTheCapAndFreedByDeath) {
    ParticleSystem& ps = Emitter();
    ps.maxParticles = 20;
    ps.burstCount = 50;
    ps.rateOverTime = 100.0f;
    ps.startLifetime = 0.25f;
    ps.duration = 0.0f;  // a burst only
    ps.Play();
    EXPECT_EQ(ps.Capacity(), 20);
    EXPECT_EQ(ps.ParticleCount(), 20) << "a burst beyond the cap is cut, never grown";
    // Kept to show later that a new generation of particles reuses the same array.
    const Particle* storage = ps.Particles().data();
    // At 0.2 s all are still within their life of 0.25 s, and they keep the system playing
    // although its duration is over. The next run ends at 0.3 s, when all have died.
    Run(0.2f, 1.0f / 60.0f);
    EXPECT_EQ(ps.ParticleCount(), 20);
    EXPECT_TRUE(ps.IsPlaying());
    Run(0.1f, 1.0f / 60.0f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 5) << "Emit works without a play";
    EXPECT_EQ(ps.Particles().data(), storage) << "no new storage for a new generation";
    // With true the living particles go at once; the plain Stop lets them live out their time.
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsBirthsAndLetsTheLivingAge) {
    ParticleSystem& ps = Emitter();
    ps.rateOverTime = 10.0f;
    ps.startLifetime = 0.32f;
    ps.Play();
    Run(0.25f, 0.05f);  // births at 0, 0.1, 0.2
    ASSERT_EQ(ps.ParticleCount(), 3);
    ps.Stop();
    // At 0.45 s the first two would be 0.45 and 0.35 old, past 0.32, and the third is 0.25. A
    // count of 1 also shows that nothing was born at 0.3 or 0.4 s.
    Run(0.2f, 0.05f);  // the birth of 0.2 is alive at 0.45
    EXPECT_EQ(ps.ParticleCount(), 1);
    Run(0.2f, 0.05f);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, SpreadKeepsDirectionsInsideTheCone) {
    ParticleSystem& ps = Emitter();
    ps.spreadAngle = 60.0f;
    ps.burstCount = 200;
    ps.maxParticles = 200;
    ps.startSpeed = 1.0f;
    ps.Play();
    int offAxis = 0;
    for (const Particle& p : ps.Particles()) {
        const glm::vec3 d = glm::normalize(p.velocity);
        // The spread is the full opening of the cone, so 60 degrees allows 30 to either side of
        // up, and the y of a unit direction is at least cos 30, about 0.866.
        EXPECT_GE(d.y, std::cos(glm::radians(30.0f)) - 1e-4f);
        // Below 0.99 means more than about 8 degrees off the axis. Without this count, particles
        // that all flew straight up would pass the cone check.
        offAxis += d.y < 0.99f ? 1 : 0;
    }
    EXPECT_GT(offAxis, 100) << "the directions really spread";
}

TEST(ParticleSystemContent, NegativeValuesAreContentErrorsAtTheirPath) {
    struct Case {
        const char* field;
        const char* value;
    };
    for (Case c : {Case{"startLifetime", "-1"}, Case{"maxParticles", "-3"},
                   Case{"rateOverTime", "-0.5"}, Case{"duration", "-2"}}) {
        SCOPED_TRACE(c.field);
        ContentTest::TempContent content;
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json",
                      std::string(R"({"objects": [{"name": "Dust", "components": [)"
                                  R"({"type": "ParticleSystem", ")") +
                          c.field + "\": " + c.value + "}]}]}");
        LogCapture log;
        AssetRegistry assets;
        ContentLibrary library(content.Dir());
        std::vector<ContentError> errors;
        library.Load(assets, errors);
        std::vector<std::unique_ptr<GameObject>> roots;
        // One bad value refuses the whole scene: the build reports failure and leaves no objects
        // behind.
        EXPECT_FALSE(library.BuildSceneFile(library.ScenePath("S"), roots, errors));
        EXPECT_TRUE(roots.empty());
        // Exactly one error, so a single bad field is not reported twice; this also guards the
        // errors[0] below.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].file.ends_with("scenes/S.json")) << errors[0].file;
        EXPECT_EQ(errors[0].path, std::string("/objects/0/components/0/") + c.field);
        EXPECT_NE(errors[0].message.find("must not be negative"), std::string::npos)
            << errors[0].message;
    }
}

}  // namespace
}  // namespace Platform
