// The state components the renderer draws: their helpers, and their content with errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/effects/VisionCone.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

class EffectsTest : public ::testing::Test {
protected:
    // No audio device is opened, and each test gets an engine and a scene of its own.
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");
};

// Places markers for points around a camera at the origin looking along +Z. On the default 720 x
// 1280 screen the centre is (360, 640), and the expected positions keep 40 pixels from the edges.
// The angle is the direction from the centre to the marker, with 0 to the right and 90 up.
TEST_F(EffectsTest, OffScreenMarkersPointFromTheEdgeTowardsTheirObject) {
    Camera& camera = scene.CreateObject("camera").AddComponent<Camera>();
    // Half the camera's vertical field is 30 degrees, so at depth 10 the top of the view is at
    // height 10 * t. A point at 5 * t is halfway there: 640 + 640 / 2 = 960.
    const float t = std::tan(glm::radians(30.0f));
    struct Case {
        const char* what;
        glm::vec3 point;
        bool offScreen;
        glm::vec2 position;
        float angle;
    } cases[] = {
        {"in view", {0, 5 * t, 10}, false, {360, 960}, 90},
        {"far right", {100, 0, 10}, true, {680, 640}, 0},
        // Equal pixels left and up: it meets the nearer (left) edge, on the diagonal.
        {"far left and up", {-100, 100, 10}, true, {40, 960}, 135},
        {"above", {0, 100, 10}, true, {360, 1240}, 90},
        // Behind the camera and to its right: still at the right edge, not mirrored.
        {"behind right", {5, 0, -10}, true, {680, 640}, 0},
        {"straight behind", {0, 0, -10}, true, {360, 40}, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = scene.CreateObject(c.what);
        o.GetTransform().SetPosition(c.point);
        auto& marker = o.AddComponent<OffScreenMarker>();
        IndicatorPlacement p = marker.Placement(camera);
        EXPECT_EQ(p.offScreen, c.offScreen);
        EXPECT_NEAR(p.position.x, c.position.x, 0.05f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.05f);
        EXPECT_NEAR(p.angle, c.angle, 0.05f);
    }
}

// The cone stands at (1, 0, 1) and turns with its object. Its angle is the whole opening, so 60
// allows 30 degrees to each side, and its range is measured on the ground. (3, 0, 2.1) is 2 ahead
// and 1.1 aside, 28.8 degrees off the axis, so it is inside; (6, 0, 1) is straight ahead but 5
// away, beyond the range of 4.
TEST_F(EffectsTest, AVisionConeHoldsWhatLiesInItsFan) {
    GameObject& o = scene.CreateObject("enemy");
    o.GetTransform().SetPosition({1, 0, 1});
    o.GetTransform().SetEulerAngles({0, 90, 0});  // looks along +X
    auto& cone = o.AddComponent<VisionCone>();
    cone.angle = 60;
    cone.range = 4;
    struct Case {
        glm::vec3 point;
        bool inside;
    } cases[] = {
        {{4, 0, 1}, true},     {{4, 9, 1}, true},  // height does not count
        {{6, 0, 1}, false},    {{-2, 0, 1}, false}, {{3, 0, 2.1f}, true},
        {{2, 0, 2.1f}, false},  // 47.7 degrees off the axis, outside the 30 each side
    };
    for (auto c : cases)
        EXPECT_EQ(cone.Contains(c.point), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_TRUE(cone.IsVisible());
    cone.Hide();
    EXPECT_FALSE(cone.IsVisible());
    EXPECT_TRUE(cone.Contains({4, 0, 1}));  // hiding stops the drawing, not the sight
    cone.Show();
    // An inactive object hides its cone even after Show().
    o.SetActive(false);
    EXPECT_FALSE(cone.IsVisible());
}

TEST_F(EffectsTest, LinesBlendFromStartToEndAndKeepTheirPoints) {
    GameObject& o = scene.CreateObject("laser");
    o.GetTransform().SetPosition({0, 1, 0});
    o.GetTransform().SetLocalScale({2, 2, 2});
    auto& line = o.AddComponent<LineRenderer>();
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 0};
    line.startWidth = 0.2f;
    line.endWidth = 0.0f;
    // Each channel blends on its own, alpha included: a quarter of the way, red goes from 1 to
    // 0.75 and blue from 0 to 0.25.
    EXPECT_EQ(line.ColorAt(0.25f), glm::vec4(0.75f, 0, 0.25f, 0.75f));
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.1f);
    // Past the end the blend stops at the end colour instead of running on.
    EXPECT_EQ(line.ColorAt(2.0f), line.endColor);

    // A new line already has two points, so 0 and 1 can be set without calling SetPositionCount
    // first.
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {3, 4, 0});
    EXPECT_FLOAT_EQ(line.Length(), 5.0f);
    // The same points are now read through the object's transform. The scale of 2 doubles the
    // length of 5 to 10, and point (3, 4, 0) becomes (6, 8, 0) plus the object's position (0, 1,
    // 0).
    line.useWorldSpace = false;  // now in the object's scaled space
    EXPECT_FLOAT_EQ(line.Length(), 10.0f);
    EXPECT_EQ(line.WorldPosition(1), glm::vec3(6, 9, 0));

    LogCapture log;
    // Setting a point past the end changes nothing but the log: the line does not grow by itself.
    line.SetPosition(2, {1, 1, 1});
    EXPECT_EQ(line.PositionCount(), 2);
    EXPECT_TRUE(
        log.Contains("LineRenderer on \"laser\": no point 2 (it has 2)", LogLevel::Warning));
    // Growing the line keeps the first two points. The new one lies 1 from the second in local
    // space, which is 2 in the world, so the length goes from 10 to 12.
    line.SetPositionCount(3);
    line.SetPosition(2, {3, 4, 1});
    EXPECT_FLOAT_EQ(line.Length(), 12.0f);
}

TEST_F(EffectsTest, OutlinesAndTheVignette) {
    auto& outline = scene.CreateObject("enemy").AddComponent<Outline>();
    EXPECT_TRUE(outline.IsOn());
    // Switching the outline off disables the component itself, so the two states can't disagree.
    outline.SetOn(false);
    EXPECT_FALSE(outline.IsOn());
    EXPECT_FALSE(outline.Enabled());

    auto& volume = scene.CreateObject("volume").AddComponent<PostProcessVolume>();
    // The pointer leads to the volume's own vignette, so what is set through it shows in
    // volume.vignette. SetIntensity clamps to 0..1: 1.7 becomes 1 and -1 becomes 0.
    Vignette* v = volume.TryGetVignette();
    ASSERT_NE(v, nullptr);
    v->SetIntensity(1.7f);
    EXPECT_EQ(static_cast<float>(volume.vignette.intensity), 1.0f);
    v->SetIntensity(-1.0f);
    EXPECT_EQ(static_cast<float>(volume.vignette.intensity), 0.0f);
    // Without the flag the volume reports no vignette, though the member is still there, so
    // callers must check for null.
    volume.hasVignette = false;
    EXPECT_EQ(volume.TryGetVignette(), nullptr);
}

// ---- content ---------------------------------------------------------------------------

struct Loaded {
    // Before the roots: components point at the assets, so the roots must go first.
    std::unique_ptr<AssetRegistry> assets = std::make_unique<AssetRegistry>();
    bool ok = false;
    std::vector<ContentError> errors;
    // Members are destroyed in reverse order of declaration, so this one must stay below the
    // assets.
    std::vector<std::unique_ptr<GameObject>> roots;
};

// Writes a temporary content folder with one scene holding one object, "A", puts the given JSON
// into its component list and asset list, and runs it through the library. The folder and the
// library are gone on return; the assets, the errors and the built objects live on in the result.
Loaded Load(const std::string& components, const std::string& assets = "") {
    ContentTest::TempContent content;
    content.Write("manifest.json", R"({"scenes": ["S"]})");
    content.Write("assets/a.json", R"({"assets": [)" + assets + "]}");
    content.Write("sprites/Laser.png", "");  // the texture a material may name
    content.Write("scenes/S.json",
                  R"({"objects": [{"name": "A", "components": [)" + components + "]}]}");
    ContentLibrary library(content.Dir());
    Loaded out;
    // Each step runs only if the one before succeeded: the checks need loaded content, and the
    // build needs content that passed them.
    out.ok = library.Load(*out.assets, out.errors) && library.CheckAll(out.errors);
    if (out.ok)
        out.ok = library.Build(0, out.roots);
    return out;
}

TEST_F(EffectsTest, ContentDescribesEveryEffect) {
    Loaded l = Load(
        R"({"type": "VisionCone", "angle": 120, "range": 7.5, "shown": false},
           {"type": "Outline", "color": [1, 0, 0, 1], "width": 3},
           {"type": "OffScreenMarker", "icon": "Skull", "edgeMargin": 20},
           {"type": "PostProcessVolume", "weight": 0.5, "vignette": {"intensity": 0.1, "smoothness": 0.4, "color": [0.1, 0, 0, 1]}},
           {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5], [1, 0, 5]], "startWidth": 0.05,
            "endWidth": 0.02, "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "material": "Beam",
            "textureOffset": [0.5, 0]})",
        R"({"type": "Material", "name": "Beam", "texture": "Laser"})");
    ASSERT_TRUE(l.ok) << (l.errors.empty() ? "" : l.errors[0].ToString());
    GameObject& a = *l.roots[0];
    auto* cone = a.GetComponent<VisionCone>();
    EXPECT_EQ(static_cast<float>(cone->angle), 120.0f);
    EXPECT_EQ(static_cast<float>(cone->range), 7.5f);
    EXPECT_FALSE(cone->shown);
    EXPECT_EQ(static_cast<float>(a.GetComponent<Outline>()->width), 3.0f);
    EXPECT_EQ(a.GetComponent<OffScreenMarker>()->icon, "Skull");
    auto* volume = a.GetComponent<PostProcessVolume>();
    EXPECT_EQ(static_cast<float>(volume->weight), 0.5f);
    ASSERT_NE(volume->TryGetVignette(), nullptr);
    EXPECT_FLOAT_EQ(volume->TryGetVignette()->intensity, 0.1f);
    EXPECT_FLOAT_EQ(volume->TryGetVignette()->smoothness, 0.4f);
    auto* line = a.GetComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 3);
    // The scene names its material, and loading turns that name into a pointer to the asset from
    // a.json. The material's texture stays a name.
    ASSERT_NE(line->material, nullptr);
    EXPECT_EQ(line->material->texture, "Laser");
    EXPECT_EQ(line->textureOffset, glm::vec2(0.5f, 0));
}

// Each case loads one component with one bad value. The path column is relative to that component,
// and list elements count from 0, so "positions/1" is the second point. An unknown key is reported
// at its own path.
TEST_F(EffectsTest, BadValuesAreContentErrorsAtTheirPaths) {
    const struct {
        const char* name;
        const char* component;
        const char* path;
        const char* fragment;
    } cases[] = {
        {"ConeTooWide", R"({"type": "VisionCone", "angle": 400})", "angle",
         "within 0..360, got 400"},
        {"ConeNegativeRange", R"({"type": "VisionCone", "range": -1})", "range",
         "must not be negative"},
        {"VignetteTooStrong", R"({"type": "PostProcessVolume", "vignette": {"intensity": 1.5}})",
         "vignette/intensity", "within 0..1, got 1.5"},
        {"VignetteUnknownKey", R"({"type": "PostProcessVolume", "vignette": {"intensty": 1}})",
         "vignette/intensty", "unknown key \"intensty\""},
        {"VolumeNegativeWeight", R"({"type": "PostProcessVolume", "weight": -0.1})", "weight",
         "within 0..1"},
        {"LineNegativeWidth", R"({"type": "LineRenderer", "endWidth": -0.5})", "endWidth",
         "must not be negative"},
        {"LinePointNotVector", R"({"type": "LineRenderer", "positions": [[0, 0, 0], 5]})",
         "positions/1", "expected an array of 3 numbers"},
        {"OutlineWidthNotNumber", R"({"type": "Outline", "width": "thick"})", "width",
         "expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Loaded l = Load(c.component);
        EXPECT_FALSE(l.ok);
        const std::string path = std::string("/objects/0/components/0/") + c.path;
        // One matching error is enough, and others may stand beside it. Path, message and file
        // must all match in the same error.
        auto match = std::find_if(l.errors.begin(), l.errors.end(), [&](const ContentError& e) {
            return e.path == path && e.message.find(c.fragment) != std::string::npos &&
                   e.file.find("S.json") != std::string::npos;
        });
        EXPECT_NE(match, l.errors.end())
            << (l.errors.empty() ? "no errors" : l.errors[0].ToString());
    }
}

}  // namespace
