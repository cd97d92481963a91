// The interface drawn into an offscreen window and read back: colours inside
// their rectangles, text ink inside its label, group alpha, sprites from
// content and world-space panels. Skipped where no GL context can be made.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

std::filesystem::path ContentWithSprite() {
    // One folder per process: the cases run in parallel, and a font copied over while
    // another case reads it draws no letters.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                      ("ui_render_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sprites");
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(
        std::filesystem::path(CORVANE_CONTENT_DIR) / "fonts" / "DejaVuSans.ttf",
        dir / "fonts" / "DejaVuSans.ttf", std::filesystem::copy_options::overwrite_existing);
    // Left half magenta, right half cyan, so a mirrored panel shows.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            if (x < 8)
                rgba.insert(rgba.end(), {255, 0, 255, 255});
            else
                rgba.insert(rgba.end(), {0, 255, 255, 255});
        }
    std::string error;
    EXPECT_TRUE(WritePng(dir / "sprites" / "Halves.png", rgba, {16, 8}, error)) << error;
    return dir;
}

// On both contexts the game draws through: OpenGL 3.3 core and OpenGL ES 3.0.
class UiRenderTest : public ::testing::TestWithParam<bool> {
protected:
    // An invisible window with a real context, display or not, whatever driver the
    // suite runs under (it picks the dummy one, which has no GL).
    static void SetUpTestSuite() {
        const char* was = std::getenv("SDL_VIDEODRIVER");
        savedDriver = was ? std::optional<std::string>(was) : std::nullopt;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    static void TearDownTestSuite() {
        if (savedDriver)
            setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    static inline std::optional<std::string> savedDriver;

    std::filesystem::path content = ContentWithSprite();
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 shot{0};

    void SetUp() override {
        std::string error;
        WindowOptions options;
        options.width = 360;  // half the reference size: the canvas scales by 0.5
        options.height = 640;
        options.gles = GetParam();
        window = GameWindow::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no GL context here: " << error;
        renderer = Renderer::Create(content, error);
        if (!renderer && error.find("too old") != std::string::npos)
            GTEST_SKIP() << error;
        ASSERT_TRUE(renderer) << error;
        ASSERT_EQ(renderer->GL().gles, GetParam());
        ui = UiRenderer::Create(renderer->GL(), content, error);
        ASSERT_TRUE(ui) << error;
        renderer->drawInterface = [this](const FrameContext& f) { ui->Draw(f); };
        engine = std::make_unique<Engine>(
            EngineOptions{.contentDir = content, .openAudioDevice = false, .randomSeed = 1});
        scene = &Engine::Scenes().CreateScene("Test");
        canvas = &scene->CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        engine.reset();
        ui.reset();
        renderer.reset();
        window.reset();
    }

    // Canvas units of the 720 x 1280 reference.
    Image& ImageAt(GameObject& parent, glm::vec2 at, glm::vec2 size, glm::vec4 color) {
        GameObject& o = parent.AddChild(GameObject::Create("image"));
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = size;
        auto& image = o.AddComponent<Image>();
        image.color = color;
        return image;
    }
    void Draw() {
        const glm::ivec2 size = window->Size();
        Engine::Get().Services().Get<Screen>().SetSize(size);
        Engine::Ui().LayoutAll();
        renderer->Frame(Engine::Scenes(), Engine::Get().Services(), window->DrawableSize(), size);
        ASSERT_TRUE(renderer->ReadPixels(pixels, shot));
    }
    // The pixel at window (x, y), origin bottom-left.
    glm::ivec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(shot.y - 1 - y) * shot.x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tolerance)));
    }
};

TEST_P(UiRenderTest, ImagesTextAndGroupAlphaReachTheScreen) {
    ImageAt(*canvas, {100, 200}, {300, 80}, {1, 0, 0, 1});  // window 50..200 x 100..140
    // White text on black in a label at window 100..300 x 300..350.
    Image& backing = ImageAt(*canvas, {200, 600}, {400, 100}, {0, 0, 0, 1});
    GameObject& label = backing.GetGameObject().AddChild(GameObject::Create("label"));
    auto& lr = label.AddComponent<RectTransform>();
    lr.anchorMin = glm::vec2(0.0f);
    lr.anchorMax = glm::vec2(1.0f);
    lr.sizeDelta = glm::vec2(0.0f);
    auto& text = label.AddComponent<Text>();
    text.text = "PLAY";
    text.fontSize = 60;
    // Half-transparent white over opaque black at window 250..300 x 500..550.
    ImageAt(*canvas, {500, 1000}, {100, 100}, {0, 0, 0, 1});
    GameObject& faded = ImageAt(*canvas, {500, 1000}, {100, 100}, {1, 1, 1, 1}).GetGameObject();
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    Draw();

    EXPECT_EQ(shot, glm::ivec2(360, 640));
    EXPECT_TRUE(Near(At(125, 120), {255, 0, 0}));
    EXPECT_TRUE(Near(At(52, 102), {255, 0, 0})) << "to the rectangle's corner";
    EXPECT_FALSE(Near(At(47, 120), {255, 0, 0})) << "and not beyond";
    EXPECT_FALSE(Near(At(203, 120), {255, 0, 0}));

    int ink = 0, outside = 0;
    for (int y = 290; y < 360; ++y)
        for (int x = 90; x < 310; ++x) {
            const bool bright = At(x, y).r > 128 && At(x, y).g > 128;
            const bool inLabel = x >= 100 && x < 300 && y >= 300 && y < 350;
            (inLabel ? ink : outside) += bright ? 1 : 0;
        }
    EXPECT_GT(ink, 200) << "the label's letters";
    EXPECT_EQ(outside, 0) << "no ink outside the label";
    int grey = 0;
    for (int x = 100; x < 300; ++x)
        grey += At(x, 325).r > 40 && At(x, 325).r < 215 ? 1 : 0;
    EXPECT_LT(grey, 40) << "crisp: few half-covered pixels across a line of text";

    const glm::ivec3 half = At(275, 525);
    EXPECT_TRUE(Near(half, {128, 128, 128}, 4)) << half.r << " " << half.g << " " << half.b;
}

TEST_P(UiRenderTest, SpritesFromContentAndWorldPanelsFacingTheCamera) {
    Image& sprite = ImageAt(*canvas, {0, 0}, {160, 80}, {1, 1, 1, 1});  // window 0..80 x 0..40
    sprite.sprite = "Halves";
    GameObject& eye = scene->CreateObject("Camera");
    eye.AddComponent<Camera>();
    eye.GetTransform().SetPosition({0, 0, -10});  // looking along +Z at the origin
    GameObject& panel = scene->CreateObject("Panel");
    auto& pr = panel.AddComponent<RectTransform>();
    pr.sizeDelta = {160, 80};
    panel.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    panel.GetTransform().SetLocalScale(glm::vec3(0.01f));
    panel.AddComponent<Image>().sprite = "Halves";
    Draw();

    EXPECT_TRUE(Near(At(20, 20), {255, 0, 255})) << "left half of the sprite";
    EXPECT_TRUE(Near(At(60, 20), {0, 255, 255})) << "right half";
    EXPECT_TRUE(Near(At(170, 320), {255, 0, 255})) << "the panel reads left to right";
    EXPECT_TRUE(Near(At(190, 320), {0, 255, 255}));
    EXPECT_FALSE(Near(At(180, 400), {0, 255, 255})) << "the panel is 0.8 units tall, no more";
}

INSTANTIATE_TEST_SUITE_P(Contexts, UiRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "Gl33Core"; });

}  // namespace
