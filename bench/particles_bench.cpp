// Particle simulation: one frame of effects that keep a steady number of particles alive,
// and the heap allocations that frame makes (the effects take their room once, so a frame
// should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced operator new above allocates with malloc, so free is its match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// `systems` effects on their own objects, each born 60 a second for a life of `life`
// seconds: a steady 60 * life particles each once warmed up.
void BM_ParticleFrame(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    const int systems = static_cast<int>(state.range(0));
    const float life = static_cast<float>(state.range(1)) / 60.0f;
    Platform::Engine engine{
        Platform::EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
    for (int i = 0; i < systems; ++i) {
        Platform::GameObject& o = scene.CreateObject("Dust " + std::to_string(i));
        auto& ps = o.AddComponent<Platform::ParticleSystem>();
        ps.loop = true;
        ps.rateOverTime = 60.0f;
        ps.startLifetime = life;
        ps.spreadAngle = 40.0f;
        ps.gravity = 9.8f;
        ps.maxParticles = static_cast<int>(state.range(1)) + 2;
        ps.Play();
    }
    // Warmed up past the first deaths, so the count stays where it is while timing.
    for (int i = 0; i < state.range(1) + 60; ++i)
        engine.Frame(1.0f / 60.0f);

    long particles = 0;
    for (auto& root : scene.Roots())
        particles += root->GetComponent<Platform::ParticleSystem>()->ParticleCount();

    const long before = g_allocations.load();
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    const long allocations = g_allocations.load() - before;
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["per_particle"] = benchmark::Counter(
        static_cast<double>(particles),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleFrame)
    ->Args({10, 60})
    ->Args({100, 60})
    ->Args({20, 600})
    ->ArgNames({"systems", "lifeFrames"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
