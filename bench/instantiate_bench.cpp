// Instantiating a template read from content (two components an object, with references
// inside the template) into the running scene, alone and paired with destroying the copy
// again, for templates of 200 and 2,000 objects. After the table the program prints both
// sizes and the ratio of their times: copying should be linear in the objects copied, so
// the 2,000-object template is to take at most 12 times the 200-object one.
//
// Times are the thread's own CPU time: on a machine shared with other work, a copy of
// 2,000 objects (near a millisecond) is far likelier than one of 200 to be cut by
// another process's time slice, which showed as a ratio anywhere from 8 to 13 between
// runs of the same build. Beside the medians and the best repetitions it prints the
// fastest single copy of each size and their ratio.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"

namespace {

namespace fs = std::filesystem;
using Platform::Json;

class BenchLink : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> target;
    Platform::Ref<BenchLink> peer;
    float speed = 1.0f;
    static void Describe(Platform::TypeBuilder<BenchLink>& t) {
        t.Field("target", &BenchLink::target)
            .Field("peer", &BenchLink::peer)
            .Field("speed", &BenchLink::speed);
    }
};

class BenchMover : public Platform::Component {
public:
    Platform::Ref<BenchLink> link;
    Platform::Ref<Platform::GameObject> anchor;
    glm::vec3 velocity{0.0f};
    static void Describe(Platform::TypeBuilder<BenchMover>& t) {
        t.Field("link", &BenchMover::link)
            .Field("anchor", &BenchMover::anchor)
            .Field("velocity", &BenchMover::velocity);
    }
};

class BenchIdle : public Platform::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

}  // namespace

namespace {

constexpr int kBranching = 4;

// Object i's parent is (i - 1) / kBranching; its path inside the template is the chain of
// names below the root.
std::string PathOf(int i) {
    if (i == 0)
        return "";
    std::string parent = PathOf((i - 1) / kBranching);
    return (parent.empty() ? "" : parent + "/") + "N" + std::to_string(i);
}

Json TemplateObject(int i, int objects) {
    const int parent = i == 0 ? 0 : (i - 1) / kBranching;
    const int sibling = i == 0 ? 0 : (i % kBranching == 0 ? i - 1 : std::min(i + 1, objects - 1));
    Json o = {
        {"name", i == 0 ? std::string("Squad") : "N" + std::to_string(i)},
        {"position", {i * 0.5, 0, 0}},
        {"components",
         {{{"type", "BenchLink"},
           {"target", PathOf(parent)},
           {"peer", PathOf(sibling)},
           {"speed", 1.0 + i}},
          {{"type", "BenchMover"}, {"link", PathOf(i)}, {"anchor", ""}, {"velocity", {0, 0, 1}}}}}};
    Json children = Json::array();
    for (int c = i * kBranching + 1; c <= i * kBranching + kBranching && c < objects; ++c)
        children.push_back(TemplateObject(c, objects));
    if (!children.empty())
        o["children"] = std::move(children);
    return o;
}

std::string TemplateName(int objects) {
    return "Squad" + std::to_string(objects);
}

// The templates written to a temporary content folder, removed afterwards.
class TemplateContent {
public:
    TemplateContent() {
        _dir =
            fs::temp_directory_path() / ("corvane-instantiate-bench-" + std::to_string(getpid()));
        fs::create_directories(_dir / "templates");
        for (int objects : {200, 2000})
            std::ofstream(_dir / "templates" / (TemplateName(objects) + ".json"))
                << TemplateObject(0, objects).dump(2);
    }
    ~TemplateContent() {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    const fs::path& Dir() const { return _dir; }

private:
    fs::path _dir;
};

int CountObjects(const Platform::GameObject& o) {
    int n = 1;
    for (auto& c : o.Children())
        n += CountObjects(*c);
    return n;
}

// Loads the template and checks it is what the benchmark claims to copy.
const Platform::GameObject* LoadPrototype(Platform::ContentLibrary& library, int objects,
                                          benchmark::State& state) {
    std::vector<Platform::ContentError> errors;
    const Platform::GameObject* prototype = library.Template(TemplateName(objects), errors);
    if (!prototype) {
        state.SkipWithError("the template was refused");
        return nullptr;
    }
    if (CountObjects(*prototype) != objects) {
        state.SkipWithError("the template does not hold the objects it should");
        return nullptr;
    }
    return prototype;
}

enum class Measure { InstantiateOnly, InstantiateAndDestroy };

// The fastest single copy of each benchmark and size over all its runs: the figure least
// disturbed by the other work of a shared machine, whose cache pressure weighs on the
// larger copy more (it does not fit a core's own cache).
std::map<std::string, double> gFastest;

// Seconds of CPU time this thread has used.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Run(benchmark::State& state, int objects, int busyComponents, Measure measure) {
    Platform::Log::SetEchoToStderr(false);
    TemplateContent content;
    Platform::ContentLibrary library(content.Dir());
    Platform::Engine engine{
        Platform::EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    const Platform::GameObject* prototype = LoadPrototype(library, objects, state);
    if (!prototype)
        return;
    Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
    for (int i = 0; i < busyComponents; ++i)
        scene.CreateObject("Busy").AddComponent<BenchIdle>();
    engine.Frame(1.0f / 60.0f);

    {
        // One copy checked: references inside it point into it, not at the prototype.
        Platform::GameObject& copy = Platform::Instantiate(*prototype, scene);
        auto* leaf = copy.Find(PathOf(objects - 1));
        auto* link = leaf ? leaf->GetComponent<BenchLink>() : nullptr;
        if (CountObjects(copy) != objects || !link || !link->target || link->target->IsDormant() ||
            leaf->GetComponent<BenchMover>()->anchor.Get() != &copy) {
            state.SkipWithError("references were not remapped into the copy");
            return;
        }
        Platform::Destroy(&copy);
        engine.Frame(1.0f / 60.0f);
    }

    Platform::LifeCycle& life = Platform::Engine::Life();
    double fastest = 1e9;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        Platform::GameObject& copy = Platform::Instantiate(*prototype, scene);
        double end = ThreadSeconds();
        Platform::Destroy(&copy);
        // What the frame would do around them: the copies' Starts, then the destroy.
        life.RunStarts();
        life.RunDeferredDestroys();
        if (measure == Measure::InstantiateAndDestroy)
            end = ThreadSeconds();
        state.SetIterationTime(end - start);
        fastest = std::min(fastest, end - start);
    }
    if (life.ActiveCount() != static_cast<std::size_t>(busyComponents))
        state.SkipWithError("copies were left behind");
    const std::string key =
        std::to_string(static_cast<int>(measure)) + "/" + std::to_string(objects);
    if (busyComponents == 0 && (!gFastest.count(key) || fastest < gFastest[key]))
        gFastest[key] = fastest;
    state.counters["objects"] = objects;
    state.counters["busy_components"] = busyComponents;
}

void BM_Instantiate(benchmark::State& state) {
    Run(state, static_cast<int>(state.range(0)), 0, Measure::InstantiateOnly);
}
BENCHMARK(BM_Instantiate)
    ->ArgName("objects")
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->ComputeStatistics("min", BenchSummary::Min)
    ->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Run(state, static_cast<int>(state.range(0)), 0, Measure::InstantiateAndDestroy);
}
BENCHMARK(BM_InstantiateAndDestroy)
    ->ArgName("objects")
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->ComputeStatistics("min", BenchSummary::Min)
    ->Unit(benchmark::kMicrosecond);

// The same in a scene that already runs 10,000 components, as a level does.
void BM_InstantiateAndDestroyInBusyScene(benchmark::State& state) {
    Run(state, static_cast<int>(state.range(0)), 10000, Measure::InstantiateAndDestroy);
}
BENCHMARK(BM_InstantiateAndDestroyInBusyScene)
    ->ArgName("objects")
    ->Arg(200)
    ->UseManualTime()
    ->ComputeStatistics("min", BenchSummary::Min)
    ->Unit(benchmark::kMicrosecond);

// For comparison: reading the template file itself (parse, build, resolve references).
void BM_ReadTemplate(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TemplateContent content;
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Platform::ContentLibrary library(content.Dir());
        if (!LoadPrototype(library, objects, state))
            return;
    }
}
BENCHMARK(BM_ReadTemplate)->ArgName("objects")->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Platform::TypeRegistry::Global().Register<BenchLink>("BenchLink");
    Platform::TypeRegistry::Global().Register<BenchMover>("BenchMover");
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchSummary::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\n%-26s %14s %14s\n", "", "200 objects", "2,000 objects");
    for (const char* bench : {"BM_Instantiate", "BM_InstantiateAndDestroy"}) {
        const std::string name = std::string(bench) + "/objects:";
        const double small = recorder.Ns(name + "200/manual_time");
        const double large = recorder.Ns(name + "2000/manual_time");
        std::printf("%-26s %11.1f us %11.1f us\n", bench, small / 1e3, large / 1e3);
        BenchSummary::PrintRatio((std::string("  ") + bench + ": 2,000 / 200").c_str(),
                                 small > 0 && large > 0 ? large / small : -1.0, 12.0);
        const double bestSmall = recorder.MinNs(name + "200/manual_time");
        const double bestLarge = recorder.MinNs(name + "2000/manual_time");
        if (bestSmall > 0 && bestLarge > 0) {
            std::printf("%-26s %11.1f us %11.1f us\n", "  best repetition", bestSmall / 1e3,
                        bestLarge / 1e3);
            BenchSummary::PrintRatio("  best repetitions: 2,000 / 200", bestLarge / bestSmall,
                                     12.0);
        }
        const std::string measure = bench == std::string("BM_Instantiate") ? "0" : "1";
        const double fastSmall = gFastest.count(measure + "/200") ? gFastest[measure + "/200"] : 0;
        const double fastLarge =
            gFastest.count(measure + "/2000") ? gFastest[measure + "/2000"] : 0;
        if (fastSmall > 0 && fastLarge > 0) {
            std::printf("%-26s %11.1f us %11.1f us\n", "  fastest copy", fastSmall * 1e6,
                        fastLarge * 1e6);
            BenchSummary::PrintRatio("  fastest copies: 2,000 / 200", fastLarge / fastSmall, 12.0);
        }
    }
    return 0;
}
