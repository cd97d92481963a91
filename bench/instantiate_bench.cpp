// Instantiating a 200-object template read from content (two components an object, with
// references inside the template) into the running scene and destroying it again
// (target: under 2 ms for the pair).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

PLATFORM_REGISTER_TYPE(BenchLink, "BenchLink");
PLATFORM_REGISTER_TYPE(BenchMover, "BenchMover");

namespace {

constexpr int kObjects = 200;
constexpr int kBranching = 4;

// Object i's parent is (i - 1) / kBranching; its path inside the template is the chain of
// names below the root.
std::string PathOf(int i) {
    if (i == 0)
        return "";
    std::string parent = PathOf((i - 1) / kBranching);
    return (parent.empty() ? "" : parent + "/") + "N" + std::to_string(i);
}

Json TemplateObject(int i) {
    const int parent = i == 0 ? 0 : (i - 1) / kBranching;
    const int sibling = i == 0 ? 0 : (i % kBranching == 0 ? i - 1 : std::min(i + 1, kObjects - 1));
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
    for (int c = i * kBranching + 1; c <= i * kBranching + kBranching && c < kObjects; ++c)
        children.push_back(TemplateObject(c));
    if (!children.empty())
        o["children"] = std::move(children);
    return o;
}

// The template written to a temporary content folder, removed afterwards.
class TemplateContent {
public:
    TemplateContent() {
        _dir =
            fs::temp_directory_path() / ("corvane-instantiate-bench-" + std::to_string(getpid()));
        fs::create_directories(_dir / "templates");
        std::ofstream(_dir / "templates" / "Squad200.json") << TemplateObject(0).dump(2);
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
const Platform::GameObject* LoadPrototype(Platform::ContentLibrary& library,
                                          benchmark::State& state) {
    std::vector<Platform::ContentError> errors;
    const Platform::GameObject* prototype = library.Template("Squad200", errors);
    if (!prototype) {
        state.SkipWithError("the template was refused");
        return nullptr;
    }
    if (CountObjects(*prototype) != kObjects) {
        state.SkipWithError("the template does not hold 200 objects");
        return nullptr;
    }
    return prototype;
}

void Run(benchmark::State& state, int busyComponents) {
    Platform::Log::SetEchoToStderr(false);
    TemplateContent content;
    Platform::ContentLibrary library(content.Dir());
    Platform::Engine engine{
        Platform::EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    const Platform::GameObject* prototype = LoadPrototype(library, state);
    if (!prototype)
        return;
    Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
    for (int i = 0; i < busyComponents; ++i)
        scene.CreateObject("Busy").AddComponent<BenchIdle>();
    engine.Frame(1.0f / 60.0f);

    {
        // One copy checked: references inside it point into it, not at the prototype.
        Platform::GameObject& copy = Platform::Instantiate(*prototype, scene);
        auto* leaf = copy.Find(PathOf(kObjects - 1));
        auto* link = leaf ? leaf->GetComponent<BenchLink>() : nullptr;
        if (!link || !link->target || link->target->IsDormant() ||
            leaf->GetComponent<BenchMover>()->anchor.Get() != &copy) {
            state.SkipWithError("references were not remapped into the copy");
            return;
        }
        Platform::Destroy(&copy);
        engine.Frame(1.0f / 60.0f);
    }

    Platform::LifeCycle& life = Platform::Engine::Life();
    for (auto _ : state) {
        Platform::GameObject& copy = Platform::Instantiate(*prototype, scene);
        Platform::Destroy(&copy);
        // What the frame would do around them: the copies' Starts, then the destroy.
        life.RunStarts();
        life.RunDeferredDestroys();
    }
    if (life.ActiveCount() != static_cast<std::size_t>(busyComponents))
        state.SkipWithError("copies were left behind");
    state.counters["objects"] = kObjects;
    state.counters["busy_components"] = busyComponents;
}

void BM_InstantiateAndDestroy200(benchmark::State& state) {
    Run(state, 0);
}
BENCHMARK(BM_InstantiateAndDestroy200)->Unit(benchmark::kMicrosecond);

// The same in a scene that already runs 10,000 components, as a level does.
void BM_InstantiateAndDestroy200InBusyScene(benchmark::State& state) {
    Run(state, 10000);
}
BENCHMARK(BM_InstantiateAndDestroy200InBusyScene)->Unit(benchmark::kMicrosecond);

// For comparison: reading the template file itself (parse, build, resolve references).
void BM_ReadTemplate200(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TemplateContent content;
    for (auto _ : state) {
        Platform::ContentLibrary library(content.Dir());
        if (!LoadPrototype(library, state))
            return;
    }
}
BENCHMARK(BM_ReadTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
