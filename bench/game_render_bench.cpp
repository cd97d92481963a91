// The renderer on the real game: a windowed run of Level 10 on an offscreen window
// (Mesa), 600 frames of 1/60 s each, the world and the interface drawn every frame as
// the game draws them. The content loads as a run loads it (framework root from
// "Splash", then "Game" at Level 10, saved first as --level does).
//
//   played:        the level in play: a scripted joystick starts it and walks the hero
//                  back and forth on its start floor (vision cones, aim marker, the game
//                  screen and the vignette all live)
//   1000 enemies:  the same level before play with 1,000 more enemies of the game's own
//                  template on a grid in view (bodies, outlines, vision cones and world
//                  panels): draw calls must not grow with them
//
// Per frame it records the render pass's CPU time (RenderStats::cpuMilliseconds:
// gathering, culling, batching, the interface and every GL call, without waiting for the
// pixels), the whole frame's CPU time (logic, physics and the render pass), draw calls
// and triangles; the figures are the median and the 99th percentile of the 600 frames.
// Peak memory is the process's resident high-water mark after each case (getrusage).
// Goal: at most 50 draw calls at the default view.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TesselTypes.h"
#include "corvane/CorvaneTypes.h"
#include "game/LevelManager.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/app/PlatformTypes.h"
#include "platform/data/ContentLibrary.h"
#include "platform/display/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "ui/actions/ActionTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 600;
constexpr int kLevel = 10;

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

struct Figures {
    double renderMedian = 0, renderP99 = 0, frameMedian = 0, frameP99 = 0;
    double drawCallsMedian = 0, drawCallsMax = 0, trianglesMedian = 0;
    long peakKb = 0;
    bool ran = false;
};
Figures g_played, g_crowd;

void RunLevel(benchmark::State& state, int extraEnemies, Figures& out) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = Platform::GameWindow::Open(Platform::WindowOptions{}, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto renderer = Platform::Renderer::Create(CORVANE_CONTENT_DIR, error);
    std::unique_ptr<Platform::UiRenderer> ui;
    if (renderer)
        ui = Platform::UiRenderer::Create(renderer->GL(), CORVANE_CONTENT_DIR, error);
    if (!renderer || !ui) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->drawInterface = [u = ui.get()](const Platform::FrameContext& f) { u->Draw(f); };

    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("corvane-render-bench-" + std::to_string(extraEnemies));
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
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentLevelKey, kLevel);
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentContinuesLevelKey, kLevel);

        const glm::ivec2 size = window->Size();
        engine.Services().Get<Platform::Screen>().SetSize(size);
        engine.render = [&] {
            renderer->Frame(engine.Scenes(), engine.Services(), window->DrawableSize(), size);
        };

        auto& scenes = Platform::Engine::Scenes();
        scenes.SetSource(&library);
        scenes.LoadScene("Splash");
        for (int i = 0; i < 600 && (!Corvane::Core::LevelManager::Instance() ||
                                    !Corvane::Core::LevelManager::Instance()->CurrentLevel());
             ++i)
            engine.Frame(kFrame);
        engine.Frame(kFrame);
        auto* manager = Corvane::Core::LevelManager::Instance();
        if (!manager || manager->BuiltLevelIndex() != kLevel) {
            state.SkipWithError("Level 10 was not built");
            engine.render = nullptr;
            scenes.UnloadAll();
            scenes.SetSource(nullptr);
            return;
        }
        if (extraEnemies > 0) {
            const Platform::GameObject* enemy = library.Template("Enemy", errors);
            if (!enemy) {
                state.SkipWithError("no Enemy template");
                engine.render = nullptr;
                scenes.UnloadAll();
                scenes.SetSource(nullptr);
                return;
            }
            Platform::Scene& scene = scenes.ActiveScene();
            const glm::quat back = glm::quat(glm::radians(glm::vec3(0, 180, 0)));
            for (int i = 0; i < extraEnemies; ++i) {
                // 40 a row, 1.2 units apart, from just in front of the hero to well
                // beyond the far edge of the view.
                const glm::vec3 at(-12.0f + 0.6f * static_cast<float>(i % 40), 0.0f,
                                   2.0f + 1.2f * static_cast<float>(i / 40));
                Platform::Instantiate(*enemy, at, back, scene);
            }
            engine.Frame(kFrame);
        }

        std::vector<double> render, whole, calls, triangles;
        auto& input = Platform::Engine::Input();
        long frame = 0;
        for (auto _ : state) {
            if (extraEnemies == 0)
                input.SetScriptedJoystick({(frame / 30) % 2 == 0 ? 1.0f : -1.0f, 0.0f});
            const auto start = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            const auto end = std::chrono::steady_clock::now();
            // The pixels of this frame before the next: what a swap would wait for.
            renderer->GL().Finish();
            const Platform::RenderStats& s = renderer->Stats();
            render.push_back(s.cpuMilliseconds);
            whole.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            calls.push_back(s.drawCalls);
            triangles.push_back(static_cast<double>(s.triangles));
            ++frame;
        }
        out.renderMedian = Percentile(render, 0.5);
        out.renderP99 = Percentile(render, 0.99);
        out.frameMedian = Percentile(whole, 0.5);
        out.frameP99 = Percentile(whole, 0.99);
        out.drawCallsMedian = Percentile(calls, 0.5);
        out.drawCallsMax = Percentile(calls, 1.0);
        out.trianglesMedian = Percentile(triangles, 0.5);
        out.peakKb = PeakResidentKb();
        out.ran = true;
        state.counters["render_ms_median"] = out.renderMedian;
        state.counters["render_ms_p99"] = out.renderP99;
        state.counters["frame_ms_median"] = out.frameMedian;
        state.counters["draw_calls"] = out.drawCallsMedian;
        state.counters["draw_calls_max"] = out.drawCallsMax;
        state.counters["triangles"] = out.trianglesMedian;
        state.counters["peak_rss_mb"] = static_cast<double>(out.peakKb) / 1024.0;
        engine.render = nullptr;
        scenes.UnloadAll();
        scenes.SetSource(nullptr);
    }
    std::filesystem::remove_all(dataDir);
    ui.reset();
    renderer.reset();
}

void BM_Level10Played(benchmark::State& state) {
    RunLevel(state, 0, g_played);
}
void BM_Level10With1000Enemies(benchmark::State& state) {
    RunLevel(state, 1000, g_crowd);
}
BENCHMARK(BM_Level10Played)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Level10With1000Enemies)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void Print(const char* name, const Figures& f) {
    if (!f.ran) {
        std::printf("  %s: did not run\n", name);
        return;
    }
    std::printf(
        "  %s:\n    render pass CPU  median %.2f ms, p99 %.2f ms\n"
        "    whole frame CPU  median %.2f ms, p99 %.2f ms\n"
        "    draw calls       median %.0f, max %.0f%s\n    triangles        median %.0f\n"
        "    peak memory      %.1f MB resident (process high-water mark so far)\n",
        name, f.renderMedian, f.renderP99, f.frameMedian, f.frameP99, f.drawCallsMedian,
        f.drawCallsMax, f.drawCallsMax <= 50 ? "" : "  (above 50)", f.trianglesMedian,
        static_cast<double>(f.peakKb) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
    Tessel::RegisterTesselTypes(Platform::TypeRegistry::Global());
    Tessel::UI::RegisterActionTypes(Platform::TypeRegistry::Global());
    Corvane::RegisterCorvaneTypes(Platform::TypeRegistry::Global());
    Platform::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nLevel 10, %d frames, offscreen (goal: at most 50 draw calls)\n", kFrames);
    Print("played", g_played);
    Print("with 1,000 more enemies", g_crowd);
    benchmark::Shutdown();
    return 0;
}
