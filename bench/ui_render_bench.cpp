// The interface renderer's cost for a menu of 100 elements (ten rows of a
// sliced panel, a button, its label, a filled bar, a radial timer and four
// icons, under a screen-space canvas with a group):
//   - building the menu's triangles on the CPU (UiBatcher), every frame's work;
//   - with an offscreen GL context (SDL_VIDEODRIVER=offscreen), the whole
//   interface
//     pass: build, upload and draw calls, finished with glFinish.
// After the table it prints the draw calls and triangles the menu takes.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>

#include "BenchSummary.h"
#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/log/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace {

using namespace Platform;

// Puts a child under the parent with both anchors and the pivot at the same zero corner, so
// nothing stretches with the parent: `at` is the offset from the parent's corner and `size` the
// full extent.
RectTransform& Box(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    GameObject& o = parent.AddChild(GameObject::Create(name));
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return r;
}

// Four bytes a pixel, all 200: {48, 48} gives 9216 bytes. The product is taken in int before the
// cast, so both sides must stay small and not negative.
std::vector<std::uint8_t> Solid(glm::ivec2 size) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size.x * size.y * 4), 200);
}

// Must outlive each use of the static Engine accessors in a benchmark, since it holds the engine
// behind them.
struct Menu {
    // As a member it is built before the constructor body, which already needs Engine::Scenes().
    // The fixed seed keeps runs alike.
    Engine engine{EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
    int elements = 0;

    Menu() {
        Log::SetEchoToStderr(false);
        Scene& scene = Engine::Scenes().ActiveScene();
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasGroup>().alpha = 0.9f;
        for (int row = 0; row < 10; ++row) {
            // Rows are 100 high and start 110 apart, which leaves a gap of 10: row 0 spans 100 to
            // 200, row 9 spans 1090 to 1190.
            const float y = 100.0f + static_cast<float>(row) * 110.0f;
            RectTransform& panel = Box(canvas, "Row" + std::to_string(row), {20, y}, {680, 100});
            auto& bg = panel.GetGameObject().AddComponent<Image>();
            bg.sprite = "Panel";
            bg.type = ImageType::Sliced;
            bg.border = {12, 12, 12, 12};
            RectTransform& button = Box(panel.GetGameObject(), "Button", {440, 20}, {220, 60});
            button.GetGameObject().AddComponent<Image>().sprite = "Panel";
            auto& label = Box(button.GetGameObject(), "Label", {0, 0}, {220, 60})
                              .GetGameObject()
                              .AddComponent<Text>();
            label.text = "Level " + std::to_string(row + 1);
            auto& bar = Box(panel.GetGameObject(), "Bar", {20, 20}, {200, 16})
                            .GetGameObject()
                            .AddComponent<Image>();
            bar.type = ImageType::Filled;
            // Runs from 0 in the first row to 0.9 in the last, so the rows cover an empty bar and
            // partly filled ones.
            bar.fillAmount = 0.1f * static_cast<float>(row);
            auto& timer = Box(panel.GetGameObject(), "Timer", {240, 20}, {60, 60})
                              .GetGameObject()
                              .AddComponent<Image>();
            timer.type = ImageType::Filled;
            timer.fillMethod = FillMethod::Radial360;
            timer.fillAmount = 0.7f;
            // Icons start at x = 20, 60, 100 and 140 inside the panel, 32 wide with 8 between
            // them, below the bar.
            for (int i = 0; i < 4; ++i)
                Box(panel.GetGameObject(), "Icon", {20.0f + 40.0f * i, 50}, {32, 32})
                    .GetGameObject()
                    .AddComponent<Image>()
                    .sprite = "Icon";
            elements += 10;
        }
        // Needs the finished tree, and runs here once, outside the timed loops.
        Engine::Ui().LayoutAll();
    }
};

// Only the range-for is timed; the scene, atlases and batcher are set up before it. The counters
// are read from the mesh the last pass left.
void BM_BuildMenu(benchmark::State& state) {
    Menu menu;
    SpriteAtlas sprites(CORVANE_CONTENT_DIR);
    // Names must match the sprite names Menu gives its images.
    sprites.Add("Panel", {48, 48}, Solid({48, 48}));
    sprites.Add("Icon", {32, 32}, Solid({32, 32}));
    FontAtlas glyphs;
    UiBatcher batcher(sprites, glyphs);
    UiMesh mesh;
    UiView view;
    for (auto _ : state) {
        batcher.Build(Engine::Ui(), view, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["elements"] = menu.elements;
    state.counters["draws"] = static_cast<double>(mesh.draws.size());
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}
BENCHMARK(BM_BuildMenu)->Unit(benchmark::kMicrosecond);

void BM_DrawMenu(benchmark::State& state) {
    Menu menu;
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open({}, error);
    Gl gl;
    // The order matters: GL functions are loaded only once a window has opened, and `error` then
    // holds the message of whichever step failed.
    if (!window || !gl.Load(error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    // Declared after the window and `gl`, so it is destroyed before them, while the context still
    // exists.
    std::unique_ptr<UiRenderer> ui = UiRenderer::Create(gl, CORVANE_CONTENT_DIR, error);
    if (!ui) {
        state.SkipWithError(error.c_str());
        return;
    }
    ui->Sprites().Add("Panel", {48, 48}, Solid({48, 48}));
    ui->Sprites().Add("Icon", {32, 32}, Solid({32, 32}));
    UiView view;
    // Drawable pixels and window units can differ on a high-density display, so both are passed.
    view.pixelSize = glm::vec2(window->DrawableSize());
    view.windowSize = glm::vec2(window->Size());
    RenderStats stats;
    for (auto _ : state) {
        // Without this the counters below would cover more than the last frame.
        stats.Reset();
        ui->Draw(Engine::Ui(), view, stats);
        // Waits for the GPU; otherwise the loop would time little more than queuing the commands.
        gl.Finish();
    }
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_DrawMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv before anything runs.
    benchmark::Initialize(&argc, argv);
    BenchSummary::Recorder recorder;
    // The recorder has to see the runs before its times can be asked for by benchmark name below.
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf(
        "\nmenu of 100 elements: build %.1f us, build + upload + draw "
        "%.1f us a frame\n",
        recorder.Ns("BM_BuildMenu") / 1e3, recorder.Ns("BM_DrawMenu") / 1e3);
    benchmark::Shutdown();
    return 0;
}
