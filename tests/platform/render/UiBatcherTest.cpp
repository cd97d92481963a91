// The interface's triangles, built without a GL context: order, colours, fills, slices,
// text on whole pixels, world-space panels, and how few draws a menu takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatcher.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

struct Bounds {
    // Starts inside out, so the first point replaces both corners; an empty range keeps a negative
    // size.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    glm::vec2 Size() const { return hi - lo; }
};

// Tests arrange canvases in the scene, call Build and read the mesh back. Each rectangle or glyph
// is a quad of four consecutive vertices in drawing order, so quad n starts at vertex 4n, and
// vertices 0 and 2 of a quad are opposite corners.
class UiBatcherTest : public ::testing::Test {
protected:
    // Must come first: the initialisers of scene and ui go through static accessors that need a
    // running engine. In the same way both atlases precede the batcher that is given them.
    Engine engine{EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    UiSystem& ui = Engine::Ui();
    SpriteAtlas sprites{CORVANE_CONTENT_DIR, 256};
    FontAtlas glyphs{512};
    UiBatcher batcher{sprites, glyphs};
    UiMesh mesh;
    UiView view;

    GameObject& MakeCanvas(const char* name = "Canvas") {
        GameObject& o = scene.CreateObject(name);
        o.AddComponent<RectTransform>();
        o.AddComponent<Canvas>();
        return o;
    }
    // With anchors and pivot all at zero, the position is the rectangle's bottom-left corner
    // measured from the parent's, and sizeDelta is its full size: {100, 200} with {300, 80}
    // reaches to (400, 280).
    GameObject& Box(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = parent.AddChild(GameObject::Create(name));
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return o;
    }
    Image& ImageBox(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size,
                    glm::vec4 color = glm::vec4(1.0f)) {
        auto& image = Box(parent, name, at, size).AddComponent<Image>();
        image.color = color;
        return image;
    }
    // Layout runs first because the batcher works from the rectangles it produces. The mesh is
    // refilled, not appended to, so a test can change the scene and build again.
    void Build() {
        ui.LayoutAll();
        batcher.Build(ui, view, mesh);
    }
    // The vertices [first, first + count) of the mesh.
    Bounds BoundsOf(std::size_t first, std::size_t count) const {
        Bounds b;
        for (std::size_t i = first; i < first + count; ++i) {
            // Depth is dropped, so the bounds of a world-space panel are its extent in x and y
            // only.
            b.lo = glm::min(b.lo, glm::vec2(mesh.vertices[i].position));
            b.hi = glm::max(b.hi, glm::vec2(mesh.vertices[i].position));
        }
        return b;
    }
    // Text is told apart from rectangles by a per-vertex flag stored as a float, hence the
    // comparison with one half.
    std::size_t GlyphVertices() const {
        return static_cast<std::size_t>(
            std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                          [](const UiVertex& v) { return v.glyph > 0.5f; }));
    }
    // Four bytes per pixel in the order red, green, blue, alpha: 16 by 16 gives 1024 bytes.
    std::vector<std::uint8_t> Solid(glm::ivec2 size, glm::u8vec4 c) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < size.x * size.y; ++i)
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        return px;
    }
};

TEST_F(UiBatcherTest, MenuDrawsInTreeOrderWithGroupAlphaInOneDraw) {
    GameObject& canvas = MakeCanvas();
    ImageBox(canvas, "background", {0, 0}, {720, 1280}, {0.1f, 0.2f, 0.3f, 1.0f});
    Image& button = ImageBox(canvas, "button", {100, 200}, {300, 80}, {1, 0, 0, 1});
    GameObject& label = Box(button.GetGameObject(), "label", {0, 0}, {300, 80});
    auto& text = label.AddComponent<Text>();
    text.text = "Play";
    sprites.Add("Star", {16, 16}, Solid({16, 16}, {255, 255, 0, 255}));
    Image& star = ImageBox(canvas, "star", {500, 600}, {50, 50});
    star.sprite = "Star";
    Build();

    // Plain rectangles sample the white spot of the sprite atlas, and text is marked per vertex,
    // so neither forces a change of draw between them.
    ASSERT_EQ(mesh.draws.size(), 1u) << "plain rectangles, a sprite and text share a draw";
    EXPECT_FALSE(mesh.draws[0].world);
    EXPECT_EQ(mesh.draws[0].indexCount, mesh.indices.size());
    // Background first, then the button, its label's glyphs, then the star.
    Bounds bg = BoundsOf(0, 4);
    EXPECT_EQ(bg.lo, glm::vec2(0, 0));
    EXPECT_EQ(bg.hi, glm::vec2(720, 1280));
    EXPECT_EQ(mesh.vertices[0].color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    Bounds b = BoundsOf(4, 4);
    EXPECT_EQ(b.lo, glm::vec2(100, 200));
    EXPECT_EQ(b.hi, glm::vec2(400, 280));
    // Two rectangles come before the label, so its 16 vertices start at 8 and the star's quad
    // starts at 24.
    const std::size_t glyphVerts = GlyphVertices();
    EXPECT_EQ(glyphVerts, 16u) << "four letters";
    Bounds ink = BoundsOf(8, glyphVerts);
    EXPECT_GT(ink.lo.x, 100.0f);
    EXPECT_LT(ink.hi.x, 400.0f);
    EXPECT_GT(ink.lo.y, 200.0f);
    EXPECT_LT(ink.hi.y, 280.0f);
    // The button's middle is 100 + 300 / 2 = 250. The tolerance is there because the ink of the
    // letters need not be symmetrical about the centre of the line.
    EXPECT_NEAR((ink.lo.x + ink.hi.x) * 0.5f, 250.0f, 4.0f) << "centred";
    Bounds s = BoundsOf(8 + glyphVerts, 4);
    EXPECT_EQ(s.lo, glm::vec2(500, 600));
    const UiVertex& sv = mesh.vertices[8 + glyphVerts];
    const SpriteRegion* region = sprites.Find("Star");
    ASSERT_TRUE(region);
    EXPECT_EQ(sv.uv, region->uvMin) << "bottom-left of the rectangle, bottom-left of the sprite";

    // Groups multiply down the tree; one that ignores its parents starts afresh.
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    // The button and its label get 0.5 * 0.5 = 0.25, while the background lies outside this group
    // and stays at 0.5.
    button.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Build();
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[4].color.a, 0.25f);
    EXPECT_FLOAT_EQ(mesh.vertices[8].color.a, 0.25f) << "the label under the button";
    // The label's own group has the default alpha of 1, so cutting off both parents brings it back
    // to fully opaque.
    label.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    Build();
    EXPECT_FLOAT_EQ(mesh.vertices[8].color.a, 1.0f);

    // Inactive objects, disabled graphics and invisible ones draw nothing.
    button.GetGameObject().SetActive(false);
    star.SetEnabled(false);
    Build();
    // Only the background's quad is left: the label goes with its inactive parent although it was
    // not switched off itself.
    EXPECT_EQ(mesh.vertices.size(), 4u);
}

TEST_F(UiBatcherTest, CanvasesDrawBackToFrontAndWindowDensityScales) {
    // The front canvas is made first, so drawing in order of creation would fail the check below.
    GameObject& front = MakeCanvas("front");
    front.GetComponent<Canvas>()->sortingOrder = 5;
    ImageBox(front, "a", {0, 0}, {10, 10}, {1, 0, 0, 1});
    GameObject& back = MakeCanvas("back");
    ImageBox(back, "b", {0, 0}, {20, 20}, {0, 1, 0, 1});
    // Two surface pixels to each window unit: the 20 unit box ends at 40 and the 10 unit box at
    // 20.
    view.pixelSize = view.windowSize * 2.0f;  // a high-density display
    Build();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0].color, glm::vec4(0, 1, 0, 1)) << "the lower sorting order first";
    EXPECT_EQ(BoundsOf(0, 4).hi, glm::vec2(40, 40)) << "drawn in surface pixels";
    EXPECT_EQ(BoundsOf(4, 4).hi, glm::vec2(20, 20));
}

// Fills cut the rectangle as Image::FillCovers decides: every triangle lies inside the
// covered part and, for sweeps of whole eighths, the triangles' area is the amount.
TEST_F(UiBatcherTest, FilledImagesCoverWhatTheFillRuleCovers) {
    GameObject& canvas = MakeCanvas();
    // The rectangle is twice as wide as it is high and away from the origin, so the fill must
    // follow the rectangle's own proportions and position.
    Image& image = ImageBox(canvas, "fill", {100, 100}, {200, 100});
    image.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    // Radial amounts are whole eighths because only there does area match angle in a unit square.
    // One eighth is the triangle between the centre, the middle of a side and a corner, 0.5 * 0.5
    // * 0.5 = 0.125; a sixteenth would cover about 0.052 instead of 0.0625.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f}, {FillMethod::Horizontal, 1, true, 0.5f},
        {FillMethod::Vertical, 0, true, 0.75f},   {FillMethod::Vertical, 1, true, 0.125f},
        {FillMethod::Radial360, 0, true, 0.25f},  {FillMethod::Radial360, 0, false, 0.375f},
        {FillMethod::Radial360, 1, true, 0.625f}, {FillMethod::Radial360, 2, false, 0.875f},
        {FillMethod::Radial360, 3, true, 0.5f},   {FillMethod::Radial360, 2, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.method) << " origin " << c.origin
                     << " clockwise " << c.clockwise << " amount " << c.amount);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        Build();
        ASSERT_FALSE(mesh.indices.empty());
        float area = 0.0f;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            // Corners are mapped back to the unit square, where the whole image has area 1 and
            // FillCovers takes its points.
            glm::vec2 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] =
                    (glm::vec2(mesh.vertices[mesh.indices[i + k]].position) - glm::vec2(100, 100)) /
                    glm::vec2(200, 100);
            // Half the cross product of two edges; the absolute value makes the result independent
            // of winding.
            area += std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) -
                             (p[2].x - p[0].x) * (p[1].y - p[0].y)) *
                    0.5f;
            // The two checks complete each other: the centroid shows a triangle lies in the right
            // part, the summed area that nothing is left out.
            const glm::vec2 centroid = (p[0] + p[1] + p[2]) / 3.0f;
            EXPECT_TRUE(image.FillCovers(centroid)) << centroid.x << ", " << centroid.y;
        }
        EXPECT_NEAR(area, c.amount, 1e-4f);
    }
    image.fillAmount = 0.0f;
    Build();
    EXPECT_TRUE(mesh.indices.empty());
    // A NaN fails every ordered comparison, so a test such as amount <= 0 would let it through.
    image.fillAmount = std::nanf("");
    Build();
    EXPECT_TRUE(mesh.indices.empty()) << "a fill that is not a number draws nothing";
}

TEST_F(UiBatcherTest, SlicedImagesKeepTheirFrameAndStretchTheMiddle) {
    GameObject& canvas = MakeCanvas();
    sprites.Add("Frame", {30, 30}, Solid({30, 30}, {255, 255, 255, 255}));
    Image& image = ImageBox(canvas, "panel", {0, 0}, {300, 100});
    image.sprite = "Frame";
    image.type = ImageType::Sliced;
    // Ten on each side of a 30 pixel sprite cuts it into equal thirds.
    image.border = {10, 10, 10, 10};
    Build();
    ASSERT_EQ(mesh.vertices.size(), 36u) << "nine quads";
    EXPECT_EQ(BoundsOf(0, 4).Size(), glm::vec2(10, 10)) << "corner at its sprite size";
    // Vertices 16 to 19 are the fifth of nine quads, the centre: 300 - 20 by 100 - 20.
    EXPECT_EQ(BoundsOf(16, 4).Size(), glm::vec2(280, 80)) << "the middle stretches";
    const SpriteRegion& r = *sprites.Find("Frame");
    EXPECT_NEAR(mesh.vertices[2].uv.x - mesh.vertices[0].uv.x, (r.uvMax.x - r.uvMin.x) / 3.0f,
                1e-6f)
        << "a corner samples its third of the sprite";

    // The left and right borders need 20 but have 10, so they are halved to 5. The height still
    // fits, so the borders there stay at 10. The middle column has no width and is left out: two
    // columns of three rows, 24 vertices.
    image.GetComponent<RectTransform>()->sizeDelta = {10, 100};  // narrower than the frame
    Build();
    EXPECT_EQ(BoundsOf(0, 4).Size(), glm::vec2(5, 10)) << "frame shrunk evenly";
    EXPECT_EQ(mesh.vertices.size(), 24u) << "no middle column left";
}

// Glyphs are rasterised at the size they cover in pixels and sit on whole pixels, one
// texel to a pixel: a canvas scaled up by a larger window gets larger glyphs, not blurred
// ones.
TEST_F(UiBatcherTest, TextIsRasterisedAtItsPixelSizeOnWholePixels) {
    GameObject& canvas = MakeCanvas();
    // The fractional position is deliberate: without rounding, the glyph corners could not land on
    // whole pixels.
    auto& text = Box(canvas, "label", {100.3f, 200.6f}, {400, 100}).AddComponent<Text>();
    text.text = "Hg";
    text.fontSize = 40;
    Build();
    ASSERT_EQ(GlyphVertices(), 8u);
    // Checks each glyph quad and returns the height of the tallest. The canvas holds nothing but
    // this text, so every quad in the mesh is a glyph.
    auto glyphHeight = [&] {
        float h = 0.0f;
        for (std::size_t q = 0; q < mesh.vertices.size(); q += 4) {
            const Bounds b = BoundsOf(q, 4);
            for (glm::vec2 p : {b.lo, b.hi}) {
                EXPECT_EQ(p.x, std::round(p.x));
                EXPECT_EQ(p.y, std::round(p.y));
            }
            // Texture coordinates times the page size give texels. The absolute value allows for a
            // glyph stored the other way up from the screen.
            const glm::vec2 texels = glm::abs(mesh.vertices[q + 2].uv - mesh.vertices[q].uv) *
                                     static_cast<float>(glyphs.PageSize());
            EXPECT_NEAR(texels.x, b.Size().x, 1e-3f);
            EXPECT_NEAR(texels.y, b.Size().y, 1e-3f);
            h = std::max(h, b.Size().y);
        }
        return h;
    };
    const float small = glyphHeight();
    // Layout and batcher learn the window's size from different places, Screen and view, so both
    // are changed together. Window and pixel size stay equal, so the growth comes from the canvas
    // scale and not from the display's density.
    Engine::Get().Services().Get<Screen>().SetSize({1440, 2560});
    view.windowSize = view.pixelSize = {1440, 2560};
    Build();
    const float large = glyphHeight();
    // Glyph heights are whole pixels, so doubling the window doubles them only approximately.
    EXPECT_NEAR(large / small, 2.0f, 0.1f);
}

TEST_F(UiBatcherTest, AFullGlyphPageIsRefilledWithinTheFrame) {
    // A separate small page and a batcher of its own, so that a single alphabet nearly uses up the
    // room.
    FontAtlas tiny(128);
    UiBatcher b(sprites, tiny);
    GameObject& canvas = MakeCanvas();
    auto& text = Box(canvas, "label", {0, 0}, {720, 400}).AddComponent<Text>();
    // Either alphabet fits the page alone, not both.
    text.fontSize = 28;
    text.text = "abcdefghijklmnopqrstuvwxyz";
    ui.LayoutAll();
    b.Build(ui, view, mesh);
    const unsigned before = tiny.Generation();
    text.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // No new layout is needed: only the text changed, and the label's rectangle has a fixed size.
    b.Build(ui, view, mesh);
    EXPECT_GT(tiny.Generation(), before) << "the page was emptied";
    // Every quad samples ink: none points at a part of the page that was emptied.
    for (std::size_t q = 0; q < mesh.vertices.size(); q += 4) {
        // Taking the lower and the higher of two opposite corners gives a rectangle that can be
        // walked upwards, whichever way the coordinates run.
        const glm::ivec2 a(glm::min(mesh.vertices[q].uv, mesh.vertices[q + 2].uv) *
                           static_cast<float>(tiny.PageSize()));
        const glm::ivec2 b(glm::max(mesh.vertices[q].uv, mesh.vertices[q + 2].uv) *
                           static_cast<float>(tiny.PageSize()));
        int ink = 0;
        // The page holds one coverage byte per texel, row after row, so the sum is zero just when
        // the glyph's rectangle is blank. A quad still using coordinates from before the refill
        // could land on such a blank part.
        for (int y = a.y; y < b.y; ++y)
            for (int x = a.x; x < b.x; ++x)
                ink += tiny.Pixels()[static_cast<std::size_t>(y) * tiny.PageSize() + x];
        EXPECT_GT(ink, 0) << "quad " << q / 4;
    }
}

TEST_F(UiBatcherTest, WorldPanelsDrawInTheWorldBeforeTheScreenAndOnlyWithACamera) {
    GameObject& panel = MakeCanvas("panel");
    panel.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    panel.GetComponent<RectTransform>()->sizeDelta = {100, 50};
    panel.GetTransform().SetPosition({0, 2, 0});
    // At this scale the 100 by 50 panel measures 1 by 0.5 in the world. Centred on (0, 2, 0), it
    // runs from -0.5 to 0.5 in x and from 1.75 to 2.25 in y.
    panel.GetTransform().SetLocalScale(glm::vec3(0.01f));
    auto& bar = panel.AddComponent<Image>();
    bar.color = {0, 0, 1, 1};
    GameObject& hud = MakeCanvas("hud");
    ImageBox(hud, "x", {0, 0}, {10, 10});
    Build();
    ASSERT_EQ(mesh.draws.size(), 1u) << "no camera, no panel";
    EXPECT_FALSE(mesh.draws[0].world);

    // Now the panel's quad comes first in the mesh, and the flag that differs between world and
    // screen keeps the two in separate draws.
    view.hasCamera = true;
    Build();
    ASSERT_EQ(mesh.draws.size(), 2u);
    EXPECT_TRUE(mesh.draws[0].world);
    EXPECT_FALSE(mesh.draws[1].world);
    const Bounds b = BoundsOf(0, 4);
    EXPECT_NEAR(b.lo.x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.hi.y, 2.25f, 1e-5f) << "world units, placed by the panel's transform";
    EXPECT_EQ(mesh.vertices[0].color, glm::vec4(0, 0, 1, 1));
}

TEST_F(UiBatcherTest, MissingSpritesDrawPlainAndAreReportedOnce) {
    GameObject& canvas = MakeCanvas();
    Image& image = ImageBox(canvas, "icon", {0, 0}, {10, 10});
    image.sprite = "NoSuchSprite";
    LogCapture log;
    Build();
    // The second build meets the same missing sprite and must not add another message.
    Build();
    EXPECT_EQ(log.Count("Sprite \"NoSuchSprite\" cannot be drawn"), 1);
    EXPECT_TRUE(log.Contains("sprites/NoSuchSprite.png"));
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The image still takes its place as a plain rectangle, sampling the atlas's white spot.
    EXPECT_EQ(mesh.vertices[0].uv, sprites.White().uvMin);

    // A name cannot reach a file outside the content's sprites.
    for (const char* name : {"../fonts/DejaVuSans", "/etc/passwd", "a/./b"}) {
        // Cleared for each name, so that every refusal has to log its own message.
        log.Clear();
        EXPECT_EQ(sprites.Find(name), nullptr) << name;
        EXPECT_TRUE(log.Contains("not a content name")) << name;
    }
}

TEST_F(UiBatcherTest, SpritesOnAnotherPageStartANewDraw) {
    GameObject& canvas = MakeCanvas();
    // Too large for the shared page, so it is given page 1, while small sprites and the white spot
    // stay on page 0.
    sprites.Add("Big", {300, 300}, Solid({300, 300}, {9, 9, 9, 255}));  // above a 256 page
    const SpriteRegion* big = sprites.Find("Big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->page, 1);
    ImageBox(canvas, "a", {0, 0}, {10, 10});
    ImageBox(canvas, "b", {0, 0}, {10, 10}).sprite = "Big";
    ImageBox(canvas, "c", {0, 0}, {10, 10}).sprite = "Big";
    ImageBox(canvas, "d", {0, 0}, {10, 10});
    Build();
    // The two big sprites follow each other and share a draw of 2 * 6 = 12 indices. The last
    // rectangle is back on page 0 but cannot join the first draw, since it has to be painted over
    // the sprites between them.
    ASSERT_EQ(mesh.draws.size(), 3u);
    EXPECT_EQ(mesh.draws[0].page, 0);
    EXPECT_EQ(mesh.draws[1].page, 1);
    EXPECT_EQ(mesh.draws[1].indexCount, 12u);
    EXPECT_EQ(mesh.draws[2].page, 0);
}

}  // namespace
