// One whole headless frame of each level template with the hero walking (goal: median
// under 0.3 ms). The real content is loaded as a run loads it (framework root from
// "Splash", then "Game" at the level under test, saved first as --level does); once the
// level is built, the hero walks under a scripted joystick that turns back and forth
// along x every half second, so it stays on its start floor, grounded and idle, for as
// long as the benchmark runs. Each iteration is one Engine::Frame of 1/60 s: input,
// fixed steps, every component's update, routines, tweens, animators and the layout.
//
// Counters: hero_alive (1 while the hero is alive at the end), hero_x_range (how far it
// walked, to show it did).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "corvane/CorvaneTypes.h"
#include "game/LevelManager.h"
#include "game/contracts/IPlayer.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Store.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("corvane-level-bench-" + std::to_string(level));
    std::filesystem::remove_all(dataDir);
    {
        Platform::Engine engine{Platform::EngineOptions{
            .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
        Platform::ContentLibrary library(CORVANE_CONTENT_DIR);
        std::vector<Platform::ContentError> errors;
        if (!library.Load(Platform::Engine::Assets(), errors)) {
            state.SkipWithError("the content does not load");
            return;
        }
        engine.SetStore(std::make_unique<Platform::Store>(dataDir / "corvane.db"));
        using Tessel::Modules::LevelsSystem::LevelsManager;
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentLevelKey, level);
        auto& scenes = Platform::Engine::Scenes();
        scenes.SetSource(&library);
        scenes.LoadScene("Splash");
        for (int i = 0; i < 600 && (!Corvane::Core::LevelManager::Instance() ||
                                    !Corvane::Core::LevelManager::Instance()->CurrentLevel());
             ++i)
            engine.Frame(kFrame);
        engine.Frame(kFrame);
        auto* manager = Corvane::Core::LevelManager::Instance();
        auto* hero = scenes.FindFirst<Corvane::Core::IPlayer>();
        if (!manager || manager->BuiltLevelIndex() != level || !hero) {
            state.SkipWithError("the level or the hero is missing");
            scenes.UnloadAll();
            scenes.SetSource(nullptr);
            return;
        }

        auto& input = Platform::Engine::Input();
        long frame = 0;
        float minX = hero->Position().x, maxX = minX;
        for (auto _ : state) {
            input.SetScriptedJoystick({(frame / 30) % 2 == 0 ? 1.0f : -1.0f, 0.0f});
            engine.Frame(kFrame);
            ++frame;
            const float x = hero->Position().x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        state.counters["hero_alive"] = hero->IsAlive() ? 1 : 0;
        state.counters["hero_x_range"] = maxX - minX;
        scenes.UnloadAll();
        scenes.SetSource(nullptr);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("level")
    ->DenseRange(1, 10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    Corvane::RegisterAllTypes(Platform::TypeRegistry::Global());
    Platform::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    BenchSummary::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\nmedian frame per level (goal: under 300 us)\n");
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "BM_LevelFrame/level:" + std::to_string(level);
        double ns = recorder.Ns(name + "/repeats:5");
        if (ns < 0)
            ns = recorder.Ns(name);
        if (ns >= 0)
            std::printf("  level %d: %.1f us%s\n", level, ns / 1000.0,
                        ns < 300000 ? "" : "  (NOT met)");
    }
    benchmark::Shutdown();
    return 0;
}
