// The animation pass: 100 animators, each posing a model of 10 parts from a walk and an
// idle clip (target: under 0.5 ms a frame). Beside it, in the same program, the floor:
// the same keys sampled and written to the same transforms by a bare loop with no graph,
// no blending and no events, so the cost of the animator over raw sampling is measured
// in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/app/Engine.h"
#include "platform/app/PlatformTypes.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;
using Platform::Json;

// Used for the number of models Build makes and for the loops over them, so a change here also has
// to reach the "100 animators" in the benchmark names and in the printed summary.
constexpr int kAnimators = 100;
// The fixed step of one pass, whatever the real time taken: 30 passes make the half second after
// which some models turn.
constexpr float kFrame = 1.0f / 60.0f;

// Takes the walk's foot events, as the hero's model does.
class BenchFeet : public Platform::Component {
public:
    // Counts both feet together. The animation benchmark sums it after timing as proof that clip
    // events reached the models.
    int steps = 0;
    void Step() { ++steps; }
    // The operation names have to match the "operation" strings of the walk's events in Assets.
    static void Describe(Platform::TypeBuilder<BenchFeet>& t) {
        t.Operation("LeftFoot", &BenchFeet::Step).Operation("RightFoot", &BenchFeet::Step);
    }
};

// Ten parts: the body and, below it, head, arms, forearms, legs and shins.
const char* const kParts[] = {"Body",           "Body/Head",      "Body/ArmL", "Body/ArmR",
                              "Body/ArmL/Fore", "Body/ArmR/Fore", "Body/LegL", "Body/LegR",
                              "Body/LegL/Shin", "Body/LegR/Shin"};

// Makes a rotation track whose keys run evenly from 0 to duration, both ends included, with the
// sign alternating. Swing(p, 30, 1, 5) gives times 0, 0.25, 0.5, 0.75, 1 and x angles 30, -30, 30,
// -30, 30, with y a fifth of x. Use an odd count so that the last key equals the first and the
// loop closes without a jump; at least 2 are needed, as keys - 1 is the divisor.
Json Swing(const char* path, float amplitude, float duration, int keys) {
    Json k = Json::array();
    for (int i = 0; i < keys; ++i) {
        const float t = duration * static_cast<float>(i) / static_cast<float>(keys - 1);
        const float a = (i % 2 == 0 ? 1.0f : -1.0f) * amplitude;
        k.push_back(Json::array({t, Json::array({a, a * 0.2f, 0.0f})}));
    }
    return {{"path", path}, {"property", "rotation"}, {"keys", k}};
}

// The tree has to yield the paths in kParts, taken relative to the root that carries the Animator:
// the raw benchmark finds its transforms by those paths. "BenchGraph" is the controller's name in
// Assets.
Json Model() {
    auto part = [](const char* name, std::vector<Json> children = {}) {
        Json o = {{"name", name}, {"position", {0, 0.5, 0}}};
        if (!children.empty())
            o["children"] = children;
        return o;
    };
    Json body =
        part("Body", {part("Head"), part("ArmL", {part("Fore")}), part("ArmR", {part("Fore")}),
                      part("LegL", {part("Shin")}), part("LegR", {part("Shin")})});
    return {{"name", "Model"},
            {"components",
             {{{"type", "Animator"}, {"controller", "BenchGraph"}}, {{"type", "BenchFeet"}}}},
            {"children", {body}}};
}

// Holds both clips and the graph joining them. The walk has 11 tracks, one position track for the
// body and a rotation for each part.
Json Assets() {
    Json walk = {
        {"type", "AnimationClip"},
        {"name", "BenchWalk"},
        {"duration", 1},
        {"loop", true},
        {"tracks", Json::array()},
        {"events",
         {{{"time", 0}, {"operation", "LeftFoot"}}, {{"time", 0.5}, {"operation", "RightFoot"}}}}};
    walk["tracks"].push_back({{"path", "Body"},
                              {"property", "position"},
                              {"keys",
                               {{0, {0, 1, 0}},
                                {0.25, {0, 1.05, 0}},
                                {0.5, {0, 1, 0}},
                                {0.75, {0, 1.05, 0}},
                                {1, {0, 1, 0}}}}});
    for (const char* p : kParts)
        walk["tracks"].push_back(Swing(p, 30.0f, 1.0f, 5));
    Json idle = {{"type", "AnimationClip"},
                 {"name", "BenchIdle"},
                 {"duration", 2},
                 {"loop", true},
                 {"tracks", Json::array()}};
    // Idle moves just the first six entries of kParts (body, head, arms and forearms), so its clip
    // has no keys for the legs and reordering kParts changes which parts it poses.
    for (int i = 0; i < 6; ++i)
        idle["tracks"].push_back(Swing(kParts[i], 5.0f, 2.0f, 3));
    // Both directions share the threshold 0.1, and the benchmarks set Speed to 0 or 1, well to
    // either side of it. Read as seconds, the duration of 0.2 is 12 passes of kFrame.
    auto to = [](const char* state, const char* mode) {
        return Json{{"to", state},
                    {"duration", 0.2},
                    {"conditions", {{{"parameter", "Speed"}, {"mode", mode}, {"value", 0.1}}}}};
    };
    Json graph = {
        {"type", "AnimatorController"},
        {"name", "BenchGraph"},
        {"parameters", {{{"name", "Speed"}, {"type", "float"}}}},
        {"states",
         {{{"name", "Idle"}, {"clip", "BenchIdle"}, {"transitions", {to("Walk", "greater")}}},
          {{"name", "Walk"}, {"clip", "BenchWalk"}, {"transitions", {to("Idle", "less")}}}}}};
    return {{"assets", {walk, idle, graph}}};
}

// Owns a content directory on disk for as long as it lives. The process id in the path keeps two
// runs at the same time apart.
class BenchContent {
public:
    BenchContent() {
        _dir = fs::temp_directory_path() / ("corvane-animation-bench-" + std::to_string(getpid()));
        fs::create_directories(_dir / "templates");
        fs::create_directories(_dir / "assets");
        std::ofstream(_dir / "manifest.json") << R"({"scenes": []})";
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before the library reads them. Build asks for the template as "BenchModel", the file's
        // name, not the "Model" of the object inside.
        std::ofstream(_dir / "templates" / "BenchModel.json") << Model().dump(2);
        std::ofstream(_dir / "assets" / "bench.json") << Assets().dump(2);
    }
    ~BenchContent() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters in a destructor.
        fs::remove_all(_dir, ec);
    }
    const fs::path& Dir() const { return _dir; }

private:
    fs::path _dir;
};

// Member order matters: the content is written before the library takes its path, and is removed
// last, after the engine and the library are gone. The animators are borrowed pointers to
// components of the scene's objects.
struct Bench {
    BenchContent content;
    Platform::ContentLibrary library{content.Dir()};
    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    std::vector<Platform::Animator*> animators;

    // Loads the content and places the models 2 units apart along x. On false the state already
    // carries the error, and the caller has to return without entering its timing loop.
    bool Build(benchmark::State& state) {
        Platform::Log::SetEchoToStderr(false);
        std::vector<Platform::ContentError> errors;
        if (!library.Load(Platform::Engine::Assets(), errors)) {
            state.SkipWithError(errors.empty() ? "content refused" : errors[0].ToString().c_str());
            return false;
        }
        const Platform::GameObject* prototype = library.Template("BenchModel", errors);
        if (!prototype) {
            state.SkipWithError("the model was refused");
            return false;
        }
        Platform::Scene& scene = Platform::Engine::Scenes().ActiveScene();
        for (int i = 0; i < kAnimators; ++i) {
            Platform::GameObject& copy =
                Platform::Instantiate(*prototype, {i * 2.0f, 0, 0}, {}, scene);
            animators.push_back(copy.GetComponent<Platform::Animator>());
        }
        return true;
    }
};

// Half the models walk, half idle; every half second a fifth of them turn, so some
// cross-fades are always running.
void BM_AnimationPass100x10(benchmark::State& state) {
    Bench b;
    if (!b.Build(state))
        return;
    // Odd models start walking, even ones idling.
    for (int i = 0; i < kAnimators; ++i)
        b.animators[static_cast<std::size_t>(i)]->SetFloat("Speed", i % 2 ? 1.0f : 0.0f);
    Platform::AnimatorSystem& pass = Platform::Engine::Animators();
    pass.Update(kFrame);  // binds
    long frame = 0;
    for (auto _ : state) {
        // At frame 30 the loop starts at 1 and turns models 1, 6, 11 and so on to 96, at frame 60
        // it starts at 2, and at frame 150 at 0 again. The step of 5 is odd, so each group of 20
        // holds ten walkers and ten idlers, and the half-and-half split survives each turn.
        if (++frame % 30 == 0) {
            for (int i = static_cast<int>(frame / 30 % 5); i < kAnimators; i += 5) {
                auto* a = b.animators[static_cast<std::size_t>(i)];
                a->SetFloat("Speed", a->GetFloat("Speed") > 0.5f ? 0.0f : 1.0f);
            }
        }
        pass.Update(kFrame);
    }
    // The idle clip has no events, so a sum above zero can only come from the walk.
    int steps = 0;
    for (auto* a : b.animators)
        steps += a->GetGameObject().GetComponent<BenchFeet>()->steps;
    if (steps == 0)
        state.SkipWithError("no foot event fired: the walk did not play");
    state.counters["animators"] = kAnimators;
    state.counters["parts"] = 10;
}
BENCHMARK(BM_AnimationPass100x10)->Unit(benchmark::kMicrosecond);

// The worst case: every model always in a cross-fade, two clips sampled for each.
void BM_AnimationPass100x10AllFading(benchmark::State& state) {
    Bench b;
    if (!b.Build(state))
        return;
    Platform::AnimatorSystem& pass = Platform::Engine::Animators();
    pass.Update(kFrame);
    long frame = 0;
    for (auto _ : state) {
        // The counter is already incremented when the speed is chosen: the first frame gives 1 /
        // 10 = 0 and speed 1, the eleventh 11 / 10 = 1 and speed 0. Flipping every 10 frames stays
        // below the 12 that a 0.2 s transition takes, so keep this interval the shorter one.
        if (frame++ % 10 == 0) {
            const float speed = frame / 10 % 2 ? 0.0f : 1.0f;
            for (auto* a : b.animators)
                a->SetFloat("Speed", speed);
        }
        pass.Update(kFrame);
    }
    state.counters["animators"] = kAnimators;
}
BENCHMARK(BM_AnimationPass100x10AllFading)->Unit(benchmark::kMicrosecond);

// The floor: the walk's keys sampled for the same 100 x 11 tracks and written straight
// to the transforms, with the part look-ups done once.
void BM_RawSampling100x10(benchmark::State& state) {
    Bench b;
    if (!b.Build(state))
        return;
    const auto* walk = Platform::Engine::Assets().Load<Platform::AnimationClip>("BenchWalk");
    struct Target {
        const Platform::ClipTrack* track;
        Platform::Transform* transform;
    };
    // Pointers into the clip's tracks and the models' transforms, so neither may change while the
    // loop runs. 100 models with 11 tracks make 1,100 entries.
    std::vector<Target> targets;
    for (auto* a : b.animators) {
        for (const Platform::ClipTrack& t : walk->tracks)
            targets.push_back({&t, &a->GetGameObject().Find(t.path)->GetTransform()});
    }
    double time = 0.0;
    for (auto _ : state) {
        // Summed in double and narrowed only after the wrap, so a long run doesn't lose the small
        // step. The 1.0 is the walk's duration and has to follow it.
        time += kFrame;
        const float t = static_cast<float>(std::fmod(time, 1.0));
        for (const Target& target : targets) {
            float v[3];
            target.track->keys.Evaluate(t, v);
            if (target.track->property == Platform::ClipProperty::Rotation)
                target.transform->SetLocalRotation(
                    Platform::QuatFromEulerDegrees({v[0], v[1], v[2]}));
            else
                target.transform->SetLocalPosition({v[0], v[1], v[2]});
        }
        // Makes the compiler treat the transform writes as observed, so it can't drop them.
        benchmark::ClobberMemory();
    }
    state.counters["tracks"] = static_cast<double>(targets.size());
}
BENCHMARK(BM_RawSampling100x10)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Keeps each benchmark's time a frame (the median when repeated) for the summary.
class Recorder : public benchmark::ConsoleReporter {
public:
    // Later single runs overwrite earlier ones until a median arrives, which then stays. Runs of
    // 410, 420 and 450 leave 450, then the median sets 420. Other aggregates, such as the mean,
    // are passed over.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                // The bare function name, without suffixes such as a repeat count, so the look-ups
                // in main work with any flags.
                const std::string name = run.run_name.function_name;
                // Stored in the benchmark's own unit, which is microseconds only because each
                // registration above asks for it.
                if (median || !_medians.count(name))
                    _us[name] = run.GetAdjustedRealTime();
                if (median)
                    _medians[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives -1 for a name that was not reported, for example one left out by a filter.
    double Us(const std::string& name) const {
        auto it = _us.find(name);
        return it == _us.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> _us;
    std::map<std::string, bool> _medians;
};

}  // namespace

int main(int argc, char** argv) {
    // Both registrations come before any benchmark runs, since the model names its components by
    // these strings.
    Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
    Platform::TypeRegistry::Global().Register<BenchFeet>("BenchFeet");
    // Removes the flags it knows from argv, so whatever remains afterwards is a mistyped argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    const double pass = recorder.Us("BM_AnimationPass100x10");
    const double fading = recorder.Us("BM_AnimationPass100x10AllFading");
    const double raw = recorder.Us("BM_RawSampling100x10");
    std::printf("\n100 animators x 10 parts, a frame (goal under 500 us):\n");
    // The test above zero keeps the -1 of an unmeasured benchmark from passing as within the goal.
    std::printf("  walking and idling, some fading  %8.1f us  %s\n", pass,
                pass > 0 && pass < 500.0 ? "within the goal" : "OVER THE GOAL");
    std::printf("  every one cross-fading           %8.1f us  %s\n", fading,
                fading > 0 && fading < 500.0 ? "within the goal" : "OVER THE GOAL");
    // Needs both times. The raw loop plays the walk on all the models, while in the pass about
    // half of them play the shorter idle clip.
    if (pass > 0 && raw > 0)
        std::printf("  animator / raw sampling of the walk alone: %.2f\n", pass / raw);
    return 0;
}
