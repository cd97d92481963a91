// Stopping the routines of one component while many others run: what a component pays
// when it is disabled or destroyed in a level full of routines. The scheduler holds
// `others` routines of other owners; each iteration starts two routines on one owner and
// stops them all again. The cost should stay what the owner has, whatever the others are.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSummary.h"
#include "platform/object/EngineObject.h"
#include "platform/routine/Routine.h"
#include "platform/time/Clock.h"

namespace {

class Owner : public Platform::EngineObject {};

Platform::Routine Forever() {
    for (;;)
        co_await Platform::NextFrame();
}

// A scheduler already running `others` routines, one owner each.
struct BusyScheduler {
    explicit BusyScheduler(int others) : owners(static_cast<std::size_t>(others)) {
        for (auto& o : owners) {
            o = std::make_unique<Owner>();
            scheduler.Start(*o, Forever());
        }
    }
    Platform::Clock clock;
    Platform::RoutineScheduler scheduler{clock};
    std::vector<std::unique_ptr<Owner>> owners;
};

// Starting and stopping together, so the scheduler holds the same routines at every
// iteration.
void BM_StartAndStopAll(benchmark::State& state) {
    BusyScheduler busy(static_cast<int>(state.range(0)));
    Owner owner;
    for (auto _ : state) {
        busy.scheduler.Start(owner, Forever());
        busy.scheduler.Start(owner, Forever());
        busy.scheduler.StopAll(owner);
    }
    if (busy.scheduler.Count() != busy.owners.size())
        state.SkipWithError("the other owners' routines were touched");
    state.counters["others"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StartAndStopAll)
    ->ArgName("others")
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kNanosecond);

// An owner without routines, as most components are when their object is destroyed.
void BM_StopAllOfOwnerWithout(benchmark::State& state) {
    BusyScheduler busy(static_cast<int>(state.range(0)));
    Owner owner;
    for (auto _ : state)
        busy.scheduler.StopAll(owner);
    state.counters["others"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StopAllOfOwnerWithout)
    ->ArgName("others")
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchSummary::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::printf("\n");
    for (const char* bench : {"BM_StartAndStopAll", "BM_StopAllOfOwnerWithout"}) {
        const std::string name = std::string(bench) + "/others:";
        const double small = recorder.Ns(name + "100");
        const double large = recorder.Ns(name + "10000");
        std::printf("%-26s %9.1f ns beside 100 routines, %9.1f ns beside 10,000\n", bench, small,
                    large);
        BenchSummary::PrintRatio((std::string("  ") + bench + ": 10,000 / 100").c_str(),
                                 small > 0 && large > 0 ? large / small : -1.0, 2.0);
    }
    return 0;
}
