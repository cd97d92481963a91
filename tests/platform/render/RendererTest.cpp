// The renderer in a real (offscreen) GL context: a small scene drawn and read back, its
// pixels checked by what the scene says should be where, through the camera's own
// projection. Skips where no GL context can be made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/camera/Camera.h"
#include "platform/data/ContentLibrary.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/VisionCone.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Brightness() const { return (r + g + b) / 3.0f; }
};

float Distance(Rgb a, glm::vec3 b) {
    return glm::length(glm::vec3(a.r, a.g, a.b) - b);
}

// Run on both contexts the game draws through: OpenGL 3.3 core and OpenGL ES 3.0.
class RenderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Never a visible window, even on a desktop.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        WindowOptions options;
        options.gles = GetParam();
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no GL context here: " << error;
        renderer = Renderer::Create(kContent, error);
        if (!renderer && error.find("too old") != std::string::npos)
            GTEST_SKIP() << error;
        ASSERT_TRUE(renderer) << error;
        ASSERT_EQ(renderer->GL().gles, GetParam());
        std::vector<ContentError> errors;
        ASSERT_TRUE(library.Load(Engine::Assets(), errors));
        Engine::Scenes().SetSource(&library);
        ASSERT_TRUE(Engine::Scenes().LoadScene("World"));
        scene = &Engine::Scenes().ActiveScene();
    }
    void TearDown() override {
        Engine::Scenes().UnloadAll();
        Engine::Scenes().SetSource(nullptr);
    }

    GameObject& Object(const char* path) {
        GameObject* o = scene->Find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    Camera& MainCamera() { return *Camera::Main(engine.Services()); }

    // Runs a frame of the engine and draws it; the picture is kept for Pixel.
    void Draw() {
        const glm::ivec2 size = window->Size();
        engine.Services().Get<Screen>().SetSize(size);
        engine.Frame(1.0f / 60.0f);
        renderer->Frame(Engine::Scenes(), engine.Services(), window->DrawableSize(), size);
        ASSERT_TRUE(renderer->ReadPixels(pixels, pixelSize));
        scale = static_cast<float>(pixelSize.y) / static_cast<float>(size.y);
    }
    // The colour at a screen point (window units, origin bottom-left).
    Rgb Pixel(glm::vec2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x * scale), 0, pixelSize.x - 1);
        const int y =
            std::clamp(pixelSize.y - 1 - static_cast<int>(screen.y * scale), 0, pixelSize.y - 1);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * pixelSize.x + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Rgb At(glm::vec3 world) { return Pixel(glm::vec2(MainCamera().WorldToScreenPoint(world))); }

    const std::filesystem::path kContent =
        std::filesystem::path(CORVANE_TEST_DIR) / "platform/render/content";
    std::unique_ptr<GameWindow> window;  // first: the context outlives everything below
    Engine engine{EngineOptions{.contentDir = kContent, .openAudioDevice = false, .randomSeed = 1}};
    ContentLibrary library{kContent};
    std::unique_ptr<Renderer> renderer;
    Scene* scene = nullptr;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 pixelSize{0};
    float scale = 1.0f;
};

const glm::vec3 kFloor(0.85f, 0.80f, 0.70f);

TEST_P(RenderTest, TheFloorObjectsAndBackgroundShowWhereTheCameraPutsThem) {
    Draw();
    const glm::vec3 background(MainCamera().backgroundColor);
    // Open floor: close to its material's colour, lit.
    const Rgb floor = At({-1.0f, 0.0f, -5.0f});
    EXPECT_LT(Distance(floor, kFloor), 0.2f) << floor.r << " " << floor.g << " " << floor.b;
    // Above the floor's far edge there is only the background.
    const Rgb sky = Pixel({360.0f, 1250.0f});
    EXPECT_LT(Distance(sky, background), 0.2f) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(Distance(sky, kFloor), 0.3f);
    // The crate's top: its orange.
    const Rgb crate = At({1.5f, 1.5f, 1.0f});
    EXPECT_GT(crate.r, 1.4f * crate.g);
    EXPECT_GT(crate.r, 2.0f * crate.b);
    // The marker sphere, opaque magenta.
    const Rgb marker = At(Object("Marker").GetTransform().Position());
    EXPECT_GT(marker.r - marker.g, 0.25f);
    EXPECT_GT(marker.b - marker.g, 0.2f);
}

TEST_P(RenderTest, AnObjectCastsAShadowDarkerThanTheLitFloor) {
    // Where the sun's ray through the raised box meets the floor.
    GameObject& shade = Object("Shade");
    const glm::vec3 box = shade.GetTransform().Position();
    const glm::vec3 onFloor = box - kSunDirection * (box.y / kSunDirection.y);
    Draw();
    const Rgb lit = At(onFloor);
    shade.SetActive(true);
    Draw();
    const Rgb shadowed = At(onFloor);
    EXPECT_LT(shadowed.Brightness(), lit.Brightness() * 0.8f);
    // Still the floor, only darker in every channel: the ambient light still reaches it.
    EXPECT_LT(shadowed.r, lit.r);
    EXPECT_LT(shadowed.g, lit.g);
    EXPECT_LT(shadowed.b, lit.b);
    EXPECT_GT(shadowed.Brightness(), 0.25f);
}

TEST_P(RenderTest, ResizingKeepsTheAspectAndTheProjection) {
    GameObject& marker = Object("Marker");
    for (glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1000, 700), glm::ivec2(500, 500)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        SDL_SetWindowSize(window->Handle(), size.x, size.y);
        Draw();
        ASSERT_EQ(window->Size(), size) << "the window driver refused the size";
        // The sphere is round on screen: as wide as it is high, centred where the
        // camera projects it.
        const glm::vec2 centre(MainCamera().WorldToScreenPoint(marker.GetTransform().Position()));
        auto isMarker = [&](glm::vec2 p) {
            const Rgb c = Pixel(p);
            return c.r - c.g > 0.15f && c.b - c.g > 0.1f;
        };
        ASSERT_TRUE(isMarker(centre));
        auto extent = [&](glm::vec2 step) {
            float d = 0.0f;
            while (d < 400.0f && isMarker(centre + step * (d + 1.0f)))
                d += 1.0f;
            return d;
        };
        const float width = extent({1, 0}) + extent({-1, 0});
        const float height = extent({0, 1}) + extent({0, -1});
        EXPECT_GT(width, 10.0f);
        // A sphere off the view's axis projects a little long; stretching would show
        // as the window's aspect.
        EXPECT_NEAR(width / height, 1.0f, 0.12f);
    }
}

TEST_P(RenderTest, MeshesAreInstancedAndWhatLiesOutsideTheViewIsCulled) {
    Draw();
    const RenderStats before = renderer->Stats();
    // Forty more boxes in view and forty behind the camera, two materials: the same
    // mesh and texture, so no new draws.
    auto* red = static_cast<Material*>(Engine::Assets().Find("Crate"));
    auto* blue = static_cast<Material*>(Engine::Assets().Find("Hero"));
    ASSERT_TRUE(red && blue);
    for (int i = 0; i < 80; ++i) {
        GameObject& o = scene->CreateObject("box");
        const bool inView = i < 40;
        o.GetTransform().SetPosition(
            inView ? glm::vec3(-3.0f + (i % 8) * 0.8f, 0.2f, 2.0f + (i / 8) * 0.5f)
                   : glm::vec3(i * 0.5f, 1.0f, -30.0f));
        o.GetTransform().SetLocalScale(glm::vec3(0.3f));
        o.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::Box);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(i % 2 ? red : blue);
    }
    Draw();
    const RenderStats& after = renderer->Stats();
    EXPECT_EQ(after.drawCalls, before.drawCalls);
    EXPECT_EQ(after.objectsDrawn, before.objectsDrawn + 40);
    EXPECT_EQ(after.objectsCulled, before.objectsCulled + 40);
    EXPECT_GT(after.triangles, before.triangles);
}

TEST_P(RenderTest, EffectsDrawWhereTheirDataSays) {
    // Each effect, off then on: the pixel it covers changes the way it should.
    GameObject& guard = Object("Guard");
    const glm::vec3 ahead = guard.GetTransform().Position() + guard.GetTransform().Forward() * 2.5f;
    VisionCone& cone = *guard.GetComponent<VisionCone>();
    cone.Hide();
    Draw();
    const Rgb plain = At(ahead);
    cone.Show();
    Draw();
    const Rgb seen = At(ahead);
    // Tinted towards the cone's colour.
    const glm::vec3 tint(cone.color);
    EXPECT_LT(Distance(seen, tint), Distance(plain, tint) - 0.03f)
        << plain.r << " " << plain.g << " " << plain.b << " -> " << seen.r << " " << seen.g << " "
        << seen.b;

    // The laser: red along its middle.
    LineRenderer& laser = *Object("Laser").GetComponent<LineRenderer>();
    const Rgb beam = At((laser.WorldPosition(0) + laser.WorldPosition(1)) * 0.5f);
    EXPECT_GT(beam.r, 0.8f);
    EXPECT_LT(beam.g, 0.5f);

    // The arrow of the enemy far to the right, at the edge where its marker places it.
    const OffScreenMarker& marker = *Object("Far Enemy").GetComponent<OffScreenMarker>();
    const IndicatorPlacement place = marker.Placement(MainCamera());
    ASSERT_TRUE(place.offScreen);
    const Rgb arrow = Pixel(place.position);
    EXPECT_GT(arrow.r, 0.8f);
    EXPECT_LT(arrow.g, 0.5f);

    // The splat sprite on the floor, in its tint, until it is switched off.
    GameObject& splat = Object("Splat");
    const Rgb sprite = At(splat.GetTransform().Position());
    EXPECT_GT(sprite.g, sprite.r + 0.3f);
    EXPECT_GT(sprite.g, sprite.b + 0.3f);

    // The dust: soft white billboards above the emitter, gone once cleared.
    ParticleSystem& dust = *Object("Dust").GetComponent<ParticleSystem>();
    auto whitePixels = [&] {
        const glm::vec2 c(MainCamera().WorldToScreenPoint(dust.GetTransform().Position()));
        int n = 0;
        for (float dx = -80; dx <= 80; dx += 2)
            for (float dy = -20; dy <= 140; dy += 2) {
                const Rgb p = Pixel(c + glm::vec2(dx, dy));
                n += p.r > 0.9f && p.g > 0.9f && p.b > 0.85f;
            }
        return n;
    };
    dust.Simulate(0.5f);
    Draw();
    ASSERT_GT(dust.ParticleCount(), 5);
    EXPECT_GT(whitePixels(), 10);
    dust.Stop(true);
    splat.SetActive(false);
    Draw();
    EXPECT_EQ(whitePixels(), 0);
    EXPECT_LT(Distance(At(splat.GetTransform().Position()), kFloor), 0.2f);

    // The vignette darkens the corners and leaves the middle.
    const Rgb corner = Pixel({3.0f, 3.0f}), middle = Pixel({360.0f, 640.0f});
    Object("Volume").SetActive(true);
    Draw();
    EXPECT_LT(Pixel({3.0f, 3.0f}).Brightness(), corner.Brightness() - 0.1f);
    EXPECT_NEAR(Pixel({360.0f, 640.0f}).Brightness(), middle.Brightness(), 0.02f);

    // The hero's outline: its yellow around the capsule, only while it is on.
    GameObject& hero = Object("Hero");
    auto outlinePixels = [&] {
        const glm::vec2 c(MainCamera().WorldToScreenPoint(hero.GetTransform().Position()));
        int n = 0;
        for (float dx = -120; dx <= 120; dx += 2)
            for (float dy = -160; dy <= 160; dy += 2) {
                const Rgb p = Pixel(c + glm::vec2(dx, dy));
                n += p.r > 0.8f && p.g > 0.7f && p.b < 0.4f;
            }
        return n;
    };
    EXPECT_GT(outlinePixels(), 20);
    hero.GetComponent<Outline>()->SetOn(false);
    Draw();
    EXPECT_EQ(outlinePixels(), 0);
}

TEST_P(RenderTest, AWindowWithNoSizeDrawsNothing) {
    Draw();
    renderer->Frame(Engine::Scenes(), engine.Services(), {0, 0}, {0, 0});
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    EXPECT_FALSE(renderer->ReadPixels(rgba, size)) << "no picture of a frame not drawn";
    EXPECT_EQ(renderer->GL().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "Gl33Core"; });

}  // namespace
