// The renderer on an offscreen window (Mesa's software rasteriser without a GPU): one
// frame of a level-like scene of many objects, with the draw calls and triangles it
// took. Arguments: props (boxes, spheres, cylinders over four materials) and enemies
// (a capsule body with an outline, a cone head and a vision cone each). Draw calls
// must not grow with either. Time per frame includes glFinish, so the GPU's share is in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/camera/Camera.h"
#include "platform/effects/Outline.h"
#include "platform/effects/VisionCone.h"
#include "platform/log/Log.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace {

using namespace Platform;

Material& MakeMaterial(const char* name, glm::vec4 color) {
    auto m = std::make_unique<Material>();
    m->SetName(name);
    m->color = color;
    Material& ref = *m;
    Engine::Assets().Add(std::move(m));
    return ref;
}

GameObject& Shape(Scene& scene, const std::string& name, PrimitiveType type, Material& material,
                  glm::vec3 position, glm::vec3 scale, GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name);
    if (parent)
        o.SetParent(parent, false);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<MeshFilter>().SetPrimitive(type);
    o.AddComponent<MeshRenderer>().SetSharedMaterial(&material);
    return o;
}

void BM_RenderFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = GameWindow::Open(WindowOptions{}, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto renderer = Renderer::Create({}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
        Scene& scene = Engine::Scenes().ActiveScene();
        Material* props[] = {
            &MakeMaterial("A", {0.85f, 0.8f, 0.7f, 1}), &MakeMaterial("B", {0.9f, 0.45f, 0.25f, 1}),
            &MakeMaterial("C", {0.3f, 0.6f, 0.9f, 1}), &MakeMaterial("D", {0.5f, 0.8f, 0.4f, 1})};
        Material& enemy = MakeMaterial("Enemy", {0.8f, 0.2f, 0.2f, 1});

        GameObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 14, -14});
        cameraObject.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(45, 0, 0))));
        cameraObject.AddComponent<Camera>();
        Shape(scene, "Floor", PrimitiveType::Plane, *props[0], {0, 0, 0}, {10, 1, 10});

        const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                       PrimitiveType::Cylinder};
        const int count = static_cast<int>(state.range(0));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            const glm::vec3 p(-20.0f + 40.0f * (i % side) / side, 0.5f,
                              -10.0f + 60.0f * (i / side) / side);
            Shape(scene, "Prop", kinds[i % 3], *props[i % 4], p, glm::vec3(0.6f));
        }
        const int enemies = static_cast<int>(state.range(1));
        for (int i = 0; i < enemies; ++i) {
            const glm::vec3 p(-15.0f + 30.0f * (i % 32) / 32.0f, 0.0f, -5.0f + 0.7f * (i / 32));
            GameObject& root = scene.CreateObject("Enemy");
            root.GetTransform().SetPosition(p);
            root.AddComponent<VisionCone>();
            GameObject& body = Shape(scene, "Body", PrimitiveType::Capsule, enemy, {0, 1, 0},
                                     glm::vec3(0.5f), &root);
            body.AddComponent<Outline>();
            Shape(scene, "Hat", PrimitiveType::Cone, *props[1], {0, 1.7f, 0}, glm::vec3(0.4f),
                  &root);
        }
        engine.Frame(1.0f / 60.0f);
        const glm::ivec2 size = window->Size();
        double submitMs = 0.0;
        for (auto _ : state) {
            renderer->Frame(Engine::Scenes(), engine.Services(), window->DrawableSize(), size);
            submitMs += renderer->Stats().cpuMilliseconds;
            renderer->GL().Finish();
        }
        const RenderStats& stats = renderer->Stats();
        // The frame on the CPU up to its last GL call (gathering, culling, batching and
        // the driver's share of the calls), without waiting for the pixels.
        state.counters["submit_ms"] = submitMs / static_cast<double>(state.iterations());
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["in_view"] = stats.objectsDrawn;
        state.counters["culled"] = stats.objectsCulled;
        Engine::Scenes().UnloadAll();
    }
    renderer.reset();
}
BENCHMARK(BM_RenderFrame)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 10})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
