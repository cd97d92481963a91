// Per-frame dispatch cost: the FixedUpdate, Update and LateUpdate passes over n enabled
// components, one on each object, where one component in ten overrides LateUpdate and
// FixedUpdate and the rest only Update; beside it, a raw loop of n virtual calls on
// objects allocated one after another.
//
// The passes run on two layouts: "fresh", every object created in one go with nothing
// else (as in a bare test), and "churned", objects that also carry data of varied size no
// pass visits, after rounds of destroying a random half of them and spawning as many
// again (as enemies and shots come and go): consecutive components of a pass then lie
// far apart in memory, in no particular order. The goals are read on the
// churned layout. After the table the program prints the ratios they are stated in:
//   - the three passes over 10,000 components within 3 times the raw loop of 10,000;
//   - the cost per component at 100,000 within 2 times the cost at 1,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kOneIn = 10;  // one component in ten overrides every per-frame hook

// ---- the raw loop -----------------------------------------------------------------
// Two classes in the same proportion as the components, so the compiler cannot turn
// the call into a direct one.
struct RawBase {
    virtual ~RawBase() = default;
    virtual void Tick() = 0;
    std::uint64_t ticks = 0;
};
struct RawMover final : RawBase {
    void Tick() override { ++ticks; }
};
struct RawFollower final : RawBase {
    void Tick() override { ticks += 2; }
};

void BM_RawVirtualLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<RawBase>> objects;
    objects.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i % kOneIn == 0)
            objects.push_back(std::make_unique<RawFollower>());
        else
            objects.push_back(std::make_unique<RawMover>());
    }
    for (auto _ : state) {
        for (auto& o : objects)
            o->Tick();
        benchmark::ClobberMemory();
    }
    state.counters["per_component_ns"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- the engine passes ------------------------------------------------------------
struct Tally {
    std::uint64_t updates = 0;
    std::uint64_t lateUpdates = 0;
    std::uint64_t fixedUpdates = 0;
};
Tally gTally;  // one benchmark runs at a time; reset by each

class BenchMover : public Platform::Component {
public:
    void Update() override {
        ++_ticks;
        ++gTally.updates;
    }

private:
    std::uint64_t _ticks = 0;
};

class BenchFollower : public Platform::Component {
public:
    void Update() override {
        ++_ticks;
        ++gTally.updates;
    }
    void LateUpdate() override {
        ++_ticks;
        ++gTally.lateUpdates;
    }
    void FixedUpdate() override {
        ++_ticks;
        ++gTally.fixedUpdates;
    }

private:
    std::uint64_t _ticks = 0;
};

// What a level's objects also carry and no pass visits (a mesh, a collider shape): data
// of varied size allocated between the components.
class BenchShape : public Platform::Component {
public:
    explicit BenchShape(std::size_t points) : _points(points) {}

private:
    std::vector<float> _points;
};

// The object of slot i holds a follower when i is a multiple of kOneIn, whatever
// happened to earlier objects of that slot.
Platform::GameObject& Spawn(Platform::Scene& scene, int slot, std::mt19937* random = nullptr) {
    Platform::GameObject& o = scene.CreateObject("Object " + std::to_string(slot));
    if (random)
        o.AddComponent<BenchShape>(std::uniform_int_distribution<std::size_t>(4, 64)(*random));
    if (slot % kOneIn == 0)
        o.AddComponent<BenchFollower>();
    else
        o.AddComponent<BenchMover>();
    return o;
}

void Churn(Platform::Scene& scene, std::vector<Platform::GameObject*>& slots,
           std::mt19937& random) {
    constexpr int kRounds = 4;
    std::vector<int> order(slots.size());
    std::iota(order.begin(), order.end(), 0);
    for (int round = 0; round < kRounds; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        const std::size_t half = order.size() / 2;
        for (std::size_t k = 0; k < half; ++k)
            Platform::Destroy(slots[order[k]]);
        Platform::Engine::Life().RunDeferredDestroys();
        for (std::size_t k = 0; k < half; ++k)
            slots[order[k]] = &Spawn(scene, order[k], &random);
    }
}

void BM_ThreePasses(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    const int count = static_cast<int>(state.range(0));
    const bool churned = state.range(1) != 0;
    Platform::Engine engine{
        Platform::EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
    std::mt19937 random(12345);
    std::vector<Platform::GameObject*> slots;
    for (int i = 0; i < count; ++i)
        slots.push_back(&Spawn(scene, i, churned ? &random : nullptr));
    if (churned)
        Churn(scene, slots, random);
    engine.Frame(1.0f / 60.0f);  // every Start done before timing
    Platform::LifeCycle& life = Platform::Engine::Life();
    if (life.ActiveCount() != static_cast<std::size_t>(churned ? 2 * count : count)) {
        state.SkipWithError("components are not all active");
        return;
    }

    gTally = {};
    for (auto _ : state) {
        life.RunFixedUpdates();
        life.RunUpdates();
        life.RunLateUpdates();
    }
    const auto n = static_cast<std::uint64_t>(state.iterations());
    const auto followers = static_cast<std::uint64_t>((count + kOneIn - 1) / kOneIn);
    if (gTally.updates != static_cast<std::uint64_t>(count) * n ||
        gTally.lateUpdates != followers * n || gTally.fixedUpdates != followers * n)
        state.SkipWithError("a hook was missed or ran twice");
    state.counters["per_component_ns"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

constexpr int kSizes[] = {1000, 10000, 100000};

BENCHMARK(BM_RawVirtualLoop)
    ->ArgName("components")
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreePasses)
    ->ArgNames({"components", "churned"})
    ->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2]}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

std::string RawName(int components) {
    return "BM_RawVirtualLoop/components:" + std::to_string(components);
}
std::string PassesName(int components, bool churned) {
    return "BM_ThreePasses/components:" + std::to_string(components) +
           "/churned:" + (churned ? "1" : "0");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchSummary::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\nper component (ns):   raw loop   passes, fresh   passes, churned\n");
    for (int n : kSizes) {
        std::printf("  %7d %13.2f %15.2f %17.2f\n", n, recorder.Ns(RawName(n)) / n,
                    recorder.Ns(PassesName(n, false)) / n, recorder.Ns(PassesName(n, true)) / n);
    }
    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : -1.0; };
    for (bool churned : {false, true}) {
        std::printf("%s layout:\n", churned ? "churned" : "fresh");
        BenchSummary::PrintRatio(
            "  three passes / raw loop, 10,000 components",
            ratio(recorder.Ns(PassesName(10000, churned)), recorder.Ns(RawName(10000))), 3.0);
        BenchSummary::PrintRatio("  per component at 100,000 / per component at 1,000",
                                 ratio(recorder.Ns(PassesName(100000, churned)) / 100000.0,
                                       recorder.Ns(PassesName(1000, churned)) / 1000.0),
                                 2.0);
    }
    return 0;
}
