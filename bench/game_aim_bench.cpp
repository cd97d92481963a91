// The hero's aim search of one frame among 200 aimable objects, beside the raw all-hits
// sphere cast it makes (goal: the search within 1.5 times the cast). The objects stand in
// a 20 × 10 grid of boxes on the aim layer, with priorities cycling through the game's
// scale; the search ray runs down one row of the grid, so the cast reports its full
// buffer of 10 hits and every one is filtered (distance, a line test against a few
// obstacles beside the row), looked up, ranked and the winner marked, as in play.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "BenchSummary.h"
#include "corvane/CorvaneTypes.h"
#include "game/contracts/IAimTarget.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "player/PlayerAim.h"

namespace {

constexpr int kTargetLayer = 11;
constexpr int kObstacleLayer = 13;
constexpr int kPriorities[] = {0, 2, 5, 10, 20, 200};

class BenchTarget : public Platform::Component, public Corvane::Core::IAimTarget {
public:
    int priority = 0;
    int Priority() const override { return priority; }
    const std::string& AimSprite() const override { return _sprite; }
    glm::vec4 AimColor() const override { return glm::vec4(1.0f); }
    bool IsMainTarget() const override { return _main; }
    void SetAsMainTarget(bool value) override { _main = value; }
    glm::vec3 GetInteractPoint(const glm::vec3& p) override { return p; }

private:
    std::string _sprite;
    bool _main = false;
};

struct AimWorld {
    Platform::Engine engine{
        Platform::EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Platform::Scene& scene = Platform::Engine::Scenes().CreateScene("Aim");
    Platform::PhysicsWorld& world = *Platform::PhysicsWorldOf(scene);
    Corvane::Player::PlayerAim* aim = nullptr;
    Platform::Ray ray;

    AimWorld() {
        int n = 0;
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 20; ++col, ++n) {
                auto& o = scene.CreateObject("Target" + std::to_string(n));
                o.SetLayer(kTargetLayer);
                o.GetTransform().SetLocalPosition({row * 3.0f, 0.0f, 2.0f + col * 2.0f});
                o.AddComponent<Platform::BoxCollider>();
                o.AddComponent<BenchTarget>().priority = kPriorities[n % 6];
            }
        }
        for (int i = 0; i < 5; ++i) {
            auto& o = scene.CreateObject("Obstacle" + std::to_string(i));
            o.SetLayer(kObstacleLayer);
            o.GetTransform().SetLocalPosition({1.5f, 0.0f, 5.0f + i * 8.0f});
            o.AddComponent<Platform::BoxCollider>();
        }
        auto& hero = scene.CreateObject("Hero");
        aim = &hero.AddComponent<Corvane::Player::PlayerAim>();
        aim->aimLayer = Platform::LayerMask::Of(kTargetLayer);
        aim->obstacleLayer = Platform::LayerMask::Of(kObstacleLayer);
        aim->maxDistance = 50.0f;
        aim->sphereRadius = 1.0f;
        // Down the first row of the grid, from in front of it.
        ray.origin = {0.0f, 0.0f, -3.0f};
        ray.direction = {0.0f, 0.0f, 1.0f};
        engine.Frame(1.0f / 60.0f);  // the colliders join the world
    }
};

void BM_AimSearch(benchmark::State& state) {
    AimWorld w;
    for (auto _ : state)
        w.aim->Search(w.ray);
    state.counters["active"] = w.aim->NearestAimResult().IsActive ? 1 : 0;
    state.counters["priority"] =
        w.aim->NearestAimResult().AimTarget ? w.aim->NearestAimResult().AimTarget->Priority() : -1;
}

void BM_RawSphereCast(benchmark::State& state) {
    AimWorld w;
    std::array<Platform::RaycastHit, Corvane::Player::PlayerAim::kMaxHits> hits;
    int count = 0;
    for (auto _ : state) {
        count = w.world.SphereCastNonAlloc(w.ray.origin, 1.0f, w.ray.direction, hits, 50.0f,
                                           Platform::LayerMask::Of(kTargetLayer));
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = count;
}

BENCHMARK(BM_RawSphereCast)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AimSearch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    Corvane::RegisterAllTypes(Platform::TypeRegistry::Global());
    Platform::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    BenchSummary::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double cast = recorder.Ns("BM_RawSphereCast/repeats:5");
    const double search = recorder.Ns("BM_AimSearch/repeats:5");
    if (cast > 0 && search > 0)
        std::printf("\naim search / raw sphere cast: %.2f (goal: at most 1.50)%s\n", search / cast,
                    search / cast <= 1.5 ? "" : "  (NOT met)");
    benchmark::Shutdown();
    return 0;
}
