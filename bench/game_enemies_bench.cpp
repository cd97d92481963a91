// Enemies at scale: a synthetic level of 1,000 enemies on a grid, the hero idle among
// them in play, so every enemy runs its watcher search and its sight test of the hero
// every frame. Goals: one whole frame under 10 ms (the note gives the cost per enemy),
// and the watcher search within 1.5x the raw sphere overlap it makes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSummary.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyVision.h"
#include "game/LevelManager.h"
#include "game/contracts/AimResult.h"
#include "game/contracts/IPlayer.h"
#include "platform/app/Engine.h"
#include "platform/effects/Outline.h"
#include "platform/effects/VisionCone.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace {

using Corvane::EnemySystem::Enemy;

constexpr int kSide = 32;  // 32 x 32 = 1,024 enemies, trimmed to 1,000
// The last row is the short one: 31 full rows hold 992 enemies, and the remaining 8 stand at the
// start of row 31.
constexpr int kEnemies = 1000;
constexpr float kSpacing = 2.5f;  // units: a 5-unit search finds about a dozen fellows
// The two layers must differ: the watcher search is masked to this one and the sight test to the
// hero's, so neither picks up the other's colliders.
constexpr int kEnemyLayer = 12;
constexpr int kPlayerLayer = 8;

class IdleHero : public Platform::Component, public Corvane::Core::IPlayer {
public:
    Platform::GameObject& PlayerObject() const override { return GetGameObject(); }
    glm::vec3 Position() const override { return GetTransform().Position(); }
    Platform::GameObject* AimPoint() const override { return nullptr; }
    bool IsAlive() const override { return true; }
    bool IsGrounded() const override { return true; }
    bool IsIdle() const override { return true; }
    bool IsLeaping() const override { return false; }
    std::string_view CurrentStateName() const override { return "PlayerIdleState"; }
    float CurrentTimeScale() const override { return 0.1f; }
    Platform::GameObject* CurrentWalkPathObject() const override { return nullptr; }
    const Corvane::Core::AimResult& CurrentAim() const override { return _aim; }
    // The empty bodies keep the hero in place and alive: a call to move it to a start or to kill
    // it changes nothing.
    void SetStartPos(Platform::GameObject&) override {}
    void DieFromLaser(Platform::Component&) override {}
    void KillByProjectile(Platform::Component&) override {}

private:
    Corvane::Core::AimResult _aim;
};

// The enemy pointers are not owned here; the scene holds the objects, so they are usable as long
// as no enemy is destroyed.
struct Level {
    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    std::vector<Enemy*> enemies;

    Level() {
        Platform::Log::SetEchoToStderr(false);
        Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
        auto flow = Platform::GameObject::Create("Flow");
        auto& game = flow->AddComponent<Tessel::Core::GameManager>();
        game.generateRandomColorPalette = false;
        flow->AddComponent<Corvane::EnemySystem::EnemyManager>();
        flow->AddComponent<Corvane::Core::LevelManager>();
        scene.AddRoot(std::move(flow));

        // Its x and z both come to 32 * 2.5 * 0.5 + 1.2 = 41.2, between the grid lines at 40 and
        // 42.5, so it overlaps no enemy's centre.
        auto hero = Platform::GameObject::Create("Player");
        hero->SetLayer(kPlayerLayer);
        hero->SetTag("Player");
        hero->AddComponent<Platform::CapsuleCollider>();
        hero->AddComponent<IdleHero>();
        // Between grid points near the middle, seen by a few, never long enough to lose:
        // the detection is given an hour.
        hero->GetTransform().SetPosition(
            {kSide * kSpacing * 0.5f + 1.2f, 0, kSide * kSpacing * 0.5f + 1.2f});
        scene.AddRoot(std::move(hero));

        for (int i = 0; i < kEnemies; ++i) {
            // The index runs along x first: enemy 37 is column 5, row 1, and stands at x = 12.5, z
            // = 2.5.
            const float x = static_cast<float>(i % kSide) * kSpacing;
            const float z = static_cast<float>(i / kSide) * kSpacing;
            auto obj = Platform::GameObject::Create("Enemy");
            obj->SetLayer(kEnemyLayer);
            obj->SetTag("Enemy");
            obj->GetTransform().SetPosition({x, 0, z});
            // Facings turn round the grid, so some look at fellows and some do not.
            const float yaw = static_cast<float>((i * 37) % 360);
            // 37 shares no factor with 360, so the yaw takes every whole degree once before it
            // repeats at enemy 360; enemy 10 gets 370 % 360 = 10 degrees.
            obj->GetTransform().SetEulerAngles({0, yaw, 0});
            auto& capsule = obj->AddComponent<Platform::CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.9f);
            // Half the height of 1.9, which puts the middle of the capsule that far above the
            // object's origin on the ground.
            capsule.SetCenter({0, 0.95f, 0});
            auto& vision = obj->AddComponent<Corvane::EnemySystem::EnemyVision>();
            vision.visionMask = Platform::LayerMask::Of(kPlayerLayer);
            auto cone = Platform::GameObject::Create("VisionCone");
            auto& c = cone->AddComponent<Platform::VisionCone>();
            c.angle = 70.0f;
            c.range = 6.0f;
            // The reference is set while the cone is still at hand, because the next line moves it
            // into the enemy.
            vision.cone.Reset(&c);
            obj->AddChild(std::move(cone));
            auto& outline = obj->AddComponent<Platform::Outline>();
            auto& enemy = obj->AddComponent<Enemy>();
            enemy.enemyLayer = Platform::LayerMask::Of(kEnemyLayer);
            // At 1/60 s a frame, 3,600 seconds is 216,000 frames of unbroken sight.
            enemy.detectDuration = 3600.0f;
            // No content template is loaded here, so the references between the enemy's parts are
            // wired by hand.
            enemy.col.Reset(&capsule);
            enemy.outline.Reset(&outline);
            enemies.push_back(&enemy);
            scene.AddRoot(std::move(obj));
        }
        Frame();  // registration, physics built
        // Play starts after the first frame has registered the components, and one more frame then
        // runs in play before anything is timed.
        game.StartGame();
        Frame();
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
};

// Built on the first call and shared by the three benchmarks and their repetitions. Each benchmark
// calls it ahead of its timing loop, so the cost of building stays out of the figures, but
// simulated time carries on from one run to the next.
Level& TheLevel() {
    static Level level;
    return level;
}

void BM_EnemiesFrame(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state)
        level.Frame();
    // Counted after the loop, so the counters describe the state the last frame left and add
    // nothing to the measured time.
    int watched = 0;
    int seeing = 0;
    for (const Enemy* e : level.enemies) {
        watched += e->CanAnyEnemySeeMe();
        seeing += e->SeesPlayer();
    }
    state.counters["watched"] = watched;
    state.counters["seeHero"] = seeing;
}

// Calls the search directly without running a frame, so enemies and colliders stay where the last
// frame left them. One iteration is 1,000 searches, the same number as the overlaps in
// BM_RawOverlap, which lets main divide the two times.
void BM_WatcherSearch(benchmark::State& state) {
    Level& level = TheLevel();
    int found = 0;
    for (auto _ : state) {
        for (Enemy* e : level.enemies)
            found += e->SearchWatchers();
    }
    // Using the sum keeps the compiler from dropping the searches as dead work.
    benchmark::DoNotOptimize(found);
}

// The baseline for the watcher search: the same centres, with each enemy's own radius and layer
// mask. A change to what the search asks of physics has to be repeated here, or the ratio compares
// different queries.
void BM_RawOverlap(benchmark::State& state) {
    Level& level = TheLevel();
    Platform::PhysicsWorld& world =
        *Platform::PhysicsWorldOf(Platform::Engine::Scenes().ActiveScene());
    // Sized by the enemy's own limit and reused for every query, so no allocation enters the
    // timing; just the counts are used.
    std::array<Platform::Collider*, Enemy::kMaxWatcherColliders> hits{};
    int found = 0;
    for (auto _ : state) {
        for (const Enemy* e : level.enemies)
            found += world.OverlapSphereNonAlloc(e->GetTransform().Position(), e->enemySearchRadius,
                                                 hits, e->enemyLayer);
    }
    benchmark::DoNotOptimize(found);
}

// The best repetition: on a machine shared with other builds it is the least disturbed.
double Best(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// The repetition count becomes part of the reported name, so changing 7 here means changing the
// "/repeats:7" names that main looks up.
BENCHMARK(BM_EnemiesFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", Best)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WatcherSearch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", Best)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawOverlap)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", Best)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv first; what is left is then reported as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchSummary::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double frame = recorder.Ns("BM_EnemiesFrame/repeats:7");
    const double search = recorder.Ns("BM_WatcherSearch/repeats:7");
    const double raw = recorder.Ns("BM_RawOverlap/repeats:7");
    // Times are in nanoseconds: 8,000,000 gives 8.00 ms a frame and, over 1,000 enemies, 8.00 us
    // each.
    if (frame > 0)
        std::printf("frame of %d enemies: %.2f ms (goal < 10 ms), %.2f us per enemy\n", kEnemies,
                    frame / 1e6, frame / 1e3 / kEnemies);
    // Both times must be positive, which also keeps the division off zero when a filter leaves one
    // benchmark out.
    if (search > 0 && raw > 0)
        std::printf("watcher search / raw sphere overlap: %.2fx (goal <= 1.5x)\n", search / raw);
    // The same ratio from the fastest repetitions, where a disturbance in a few of the seven
    // weighs less.
    const double bestSearch = recorder.MinNs("BM_WatcherSearch/repeats:7");
    const double bestRaw = recorder.MinNs("BM_RawOverlap/repeats:7");
    if (bestSearch > 0 && bestRaw > 0)
        std::printf("  best repetitions: %.2f ms / %.2f ms = %.2fx\n", bestSearch / 1e6,
                    bestRaw / 1e6, bestSearch / bestRaw);
    benchmark::Shutdown();
    return 0;
}
