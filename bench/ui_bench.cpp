// The interface toolkit's per-event and per-pass costs:
//   - hit testing and dispatch of one pointer event over a canvas of 500 rectangles
//     (target: under 20 µs an event);
//   - laying out again a horizontal layout of 100 children (target: under 50 µs).
// The canvas is a menu-like tree: 50 rows of a panel with a button, its label and seven
// icons (500 rectangles below the canvas root, every one a raycast target), so a hit test that
// lands at the back or misses walks the whole tree.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace {

using namespace Platform;

class Counter : public Component, public IPointerEnterHandler, public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    static inline long enters = 0, clicks = 0;
};

RectTransform& Box(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    GameObject& o = parent.AddChild(GameObject::Create(name));
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return r;
}

struct Menu {
    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    GameObject* canvas = nullptr;
    int rects = 0;

    Menu() {
        Log::SetEchoToStderr(false);
        Scene& scene = Engine::Scenes().ActiveScene();
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // Row 0 is drawn first (at the back) and sits at the bottom of the screen.
        for (int row = 0; row < 50; ++row) {
            const float y = 10.0f + static_cast<float>(row) * 25.0f;
            RectTransform& panel = Box(*canvas, "Row" + std::to_string(row), {0, y}, {720, 24});
            panel.GetGameObject().AddComponent<Image>();
            RectTransform& button = Box(panel.GetGameObject(), "Button", {500, 2}, {200, 20});
            button.GetGameObject().AddComponent<Image>();
            button.GetGameObject().AddComponent<Button>();
            button.GetGameObject().AddComponent<Counter>();
            Box(button.GetGameObject(), "Label", {10, 2}, {180, 16})
                .GetGameObject()
                .AddComponent<Image>();
            for (int i = 0; i < 7; ++i) {
                Box(panel.GetGameObject(), "Icon", {10.0f + 55.0f * i, 2}, {20, 20})
                    .GetGameObject()
                    .AddComponent<Image>();
            }
            rects += 10;
        }
        engine.Frame(1.0f / 60.0f);
    }
};

// The hit test alone: a point on the backmost row's panel, which the walk reaches last,
// and a point that misses everything.
void BM_HitTest(benchmark::State& state) {
    Menu menu;
    UiSystem& ui = Engine::Ui();
    const glm::vec2 at = state.range(0) ? glm::vec2(480, 15) : glm::vec2(360, 1270);
    const std::string want = state.range(0) ? "Row0" : "";
    GameObject* hit = HitTest(ui.CanvasesFrontToBack(), at);
    if ((hit ? hit->Name() : std::string()) != want) {
        state.SkipWithError("the hit test lands somewhere else");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(HitTest(ui.CanvasesFrontToBack(), at));
    state.counters["rects"] = menu.rects;
}
BENCHMARK(BM_HitTest)->Arg(1)->Arg(0)->ArgName("backmost")->Unit(benchmark::kMicrosecond);

// One pointer event, hit test and notifications: moves alternate between the buttons of
// the first and the last row, so each move exits one button and enters another.
void BM_DispatchMove(benchmark::State& state) {
    Menu menu;
    UiSystem& ui = Engine::Ui();
    PointerDispatcher& pointer = ui.Pointer();
    const glm::vec2 a(600, 15), b(600, 10 + 49 * 25 + 5);
    const long before = Counter::enters;
    bool flip = false;
    for (auto _ : state) {
        pointer.Move(ui, flip ? a : b);
        flip = !flip;
    }
    if (Counter::enters - before != static_cast<long>(state.iterations()))
        state.SkipWithError("an enter was missed");
    state.counters["rects"] = menu.rects;
}
BENCHMARK(BM_DispatchMove)->Unit(benchmark::kMicrosecond);

// A tap is two events, a press and a release that clicks; reported per event.
void BM_DispatchTap(benchmark::State& state) {
    Menu menu;
    UiSystem& ui = Engine::Ui();
    PointerDispatcher& pointer = ui.Pointer();
    const glm::vec2 at(600, 15);
    const long before = Counter::clicks;
    for (auto _ : state) {
        pointer.Press(ui, at);
        pointer.Release(ui, at);
    }
    if (Counter::clicks - before != static_cast<long>(state.iterations()))
        state.SkipWithError("a click was missed");
    state.counters["per_event"] = benchmark::Counter(
        2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchTap)->Unit(benchmark::kMicrosecond);

// Laying out a row of 100 children again, with fixed and with controlled, expanded sizes.
void BM_HorizontalLayout(benchmark::State& state) {
    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Log::SetEchoToStderr(false);
    Scene& scene = Engine::Scenes().ActiveScene();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    RectTransform& row = Box(canvas, "Row", {0, 0}, {7000, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.spacing = 4;
    group.padding = {8, 8, 4, 4};
    group.childControlWidth = group.childControlHeight = state.range(0) != 0;
    group.childAlignment = TextAlignment::MiddleCenter;
    RectTransform* last = nullptr;
    for (int i = 0; i < 100; ++i)
        last = &Box(row.GetGameObject(), "Slot", {0, 0}, {60, 80});
    for (auto _ : state) {
        group.Layout();
        benchmark::DoNotOptimize(last->anchoredPosition);
    }
    if (last->anchorMin != glm::vec2(0.0f, 1.0f))
        state.SkipWithError("the layout did not place its children");
    state.counters["children"] = 100;
}
BENCHMARK(BM_HorizontalLayout)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("controlled")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
