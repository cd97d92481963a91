// Per-frame dispatch cost: one headless engine frame with 10,000 active components whose
// Update only counts (target: under 100 µs a frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace {

class BenchCounter : public Platform::Component {
public:
    void Update() override { ++ticks; }
    static inline std::uint64_t ticks = 0;
};

// `perObject` components on each of count / perObject objects: one per object is the
// spread-out case (an object's allocations between consecutive components), ten per
// object the packed one.
void BM_FrameDispatch(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    const int count = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    Platform::Engine engine{
        Platform::EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
    for (int i = 0; i < count / perObject; ++i) {
        Platform::GameObject& o = scene.CreateObject("Counter " + std::to_string(i));
        for (int c = 0; c < perObject; ++c)
            o.AddComponent<BenchCounter>();
    }
    engine.Frame(1.0f / 60.0f);  // every Start done before timing
    if (Platform::Engine::Life().ActiveCount() != static_cast<std::size_t>(count)) {
        state.SkipWithError("components are not all active");
        return;
    }

    const std::uint64_t before = BenchCounter::ticks;
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    if (BenchCounter::ticks - before != static_cast<std::uint64_t>(count) * state.iterations())
        state.SkipWithError("an Update was missed");
    state.counters["components"] = count;
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->ArgNames({"components", "perObject"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
