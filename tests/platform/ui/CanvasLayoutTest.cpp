/*
 * Checks where UI rectangles land on the screen, as pixel rectangles counted from the window's
 * bottom-left corner. A fixture holds an engine and one canvas; the tests hang elements under a
 * canvas or add further canvases, change the window, the fields or the Transform, and read the
 * result back. Expected values are worked out by hand from anchors, pivot, sizeDelta and canvas
 * scale. ScreenRect, ScreenPosition and Corners are read straight after a change, whereas the
 * Transform and anchoredPosition are brought into line with each other by a layout pass.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

class CanvasLayoutTest : public ::testing::Test {
protected:
    // Has to stay the first member: members are built in declaration order, and the ones below
    // reach the engine through static calls. GoogleTest builds a new fixture for each test, so
    // window sizes and canvases do not carry over.
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    GameObject& canvasObject = scene.CreateObject("Canvas");
    RectTransform& canvasRect = canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    // With equal anchors, as in the defaults, size is the element's own size. With anchors apart
    // it is added to the span between them, so a negative size shrinks the element and 0 fills the
    // span.
    RectTransform& Element(GameObject& parent, const char* name, glm::vec2 size,
                           glm::vec2 anchorMin = glm::vec2(0.5f),
                           glm::vec2 anchorMax = glm::vec2(0.5f),
                           glm::vec2 pivot = glm::vec2(0.5f)) {
        GameObject& o = parent.AddChild(GameObject::Create(name));
        auto& r = o.AddComponent<RectTransform>();
        r.sizeDelta = size;
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        return r;
    }
};

// ASSERT_TRUE leaves this helper but not the calling test, which goes on to its next check. It
// guards the dereferences below and needs the helper to return void.
void ExpectRect(const std::optional<PixelRect>& got, PixelRect want, const char* what) {
    ASSERT_TRUE(got.has_value()) << what;
    EXPECT_NEAR(got->x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got->y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got->width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got->height, want.height, 1e-3f) << what;
}

struct WindowCase {
    glm::vec2 window;
    float match;
    // Expected ScaleFactor, the pixels per canvas unit, against a design size of 720 x 1280.
    float scale;
    PixelRect centred;   // 100 x 100 at the centre, moved by (10, 20)
    PixelRect topRight;  // 100 x 100, pivot at its top-right corner, 20 in from the corner
    PixelRect inset;     // stretched over the canvas, 40 units smaller each way
};

TEST_F(CanvasLayoutTest, RectanglesFollowTheWindowAtAnySize) {
    auto& centred = Element(canvasObject, "centred", {100, 100});
    centred.anchoredPosition = {10, 20};
    auto& topRight = Element(canvasObject, "topRight", {100, 100}, {1, 1}, {1, 1}, {1, 1});
    topRight.anchoredPosition = {-20, -20};
    // The anchors span the whole canvas, 720 x 1280 units at scale 1. Adding -40 leaves 680 x
    // 1240, and the centred pivot splits the loss into 20 on each side.
    auto& inset = Element(canvasObject, "inset", {-40, -40}, {0, 0}, {1, 1});

    // Sizes and offsets are in canvas units and grow with the scale. In the second case it is 1080
    // / 720 = 1.5: the centre is (540, 960), half the element is 75 pixels and the offset becomes
    // (15, 30), so the left edge is 540 - 75 + 15 = 480 and the bottom 960 - 75 + 30 = 915.
    const WindowCase cases[] = {
        {{720, 1280}, 0.0f, 1.0f, {320, 610, 100, 100}, {600, 1160, 100, 100}, {20, 20, 680, 1240}},
        {{1080, 1920},
         0.0f,
         1.5f,
         {465 + 15, 885 + 30, 150, 150},
         {900, 1740, 150, 150},
         {30, 30, 1020, 1860}},
        {{360, 640}, 1.0f, 0.5f, {160, 305, 50, 50}, {300, 580, 50, 50}, {10, 10, 340, 620}},
        // A window twice as wide as the design: width-matching doubles, height-matching
        // keeps 1, half-and-half takes the geometric middle.
        {{1440, 1280},
         1.0f,
         1.0f,
         {680, 610, 100, 100},
         {1320, 1160, 100, 100},
         {20, 20, 1400, 1240}},
        {{1440, 1280},
         0.5f,
         std::sqrt(2.0f),
         {720 - 50 * std::sqrt(2.0f) + 10 * std::sqrt(2.0f),
          640 - 50 * std::sqrt(2.0f) + 20 * std::sqrt(2.0f), 100 * std::sqrt(2.0f),
          100 * std::sqrt(2.0f)},
         {1440 - 120 * std::sqrt(2.0f), 1280 - 120 * std::sqrt(2.0f), 100 * std::sqrt(2.0f),
          100 * std::sqrt(2.0f)},
         {20 * std::sqrt(2.0f), 20 * std::sqrt(2.0f), 1440 - 40 * std::sqrt(2.0f),
          1280 - 40 * std::sqrt(2.0f)}},
    };
    for (const auto& c : cases) {
        // No layout pass runs between this change and the reads below, so they must already
        // reflect the new window.
        Engine::Get().Services().Get<Screen>().SetSize(glm::ivec2(c.window));
        // 0 scales by the width ratio and 1 by the height ratio; values between blend the two.
        canvas.matchWidthOrHeight = c.match;
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " match " << c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        ExpectRect(canvasRect.ScreenRect(), {0, 0, c.window.x, c.window.y}, "canvas");
        ExpectRect(centred.ScreenRect(), c.centred, "centred");
        ExpectRect(topRight.ScreenRect(), c.topRight, "topRight");
        ExpectRect(inset.ScreenRect(), c.inset, "inset");
    }
}

TEST_F(CanvasLayoutTest, NestedRectanglesUseTheirParentsPivotAndTransform) {
    // A 400 x 200 panel with its pivot at the bottom-left, in the canvas's bottom-left.
    auto& panel = Element(canvasObject, "panel", {400, 200}, {0, 0}, {0, 0}, {0, 0});
    panel.anchoredPosition = {50, 60};
    // A bar stretched across the panel's top half, 10 in from each side.
    auto& bar = Element(panel.GetGameObject(), "bar", {-20, -10}, {0, 0.5f}, {1, 1});
    // The anchors give the bar 400 x 100 units starting 100 above the panel's bottom. The size of
    // (-20, -10) leaves 380 x 90, set in by 10 and 5, so the corner is (50 + 10, 60 + 100 + 5).
    ExpectRect(bar.ScreenRect(), {60, 160 + 5, 380, 90}, "bar");

    // Scaling the panel's Transform by 2 grows it about its pivot, children with it.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(panel.ScreenRect(), {50, 60, 800, 400}, "scaled panel");
    // The bar's offset from the panel's pivot was (10, 105); doubled it is (20, 210), which added
    // to (50, 60) gives (70, 270).
    ExpectRect(bar.ScreenRect(), {70, 270, 760, 180}, "bar in scaled panel");

    // A quarter turn about z: the bounds of the turned corners.
    panel.GetTransform().SetLocalScale({1, 1, 1});
    panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned anticlockwise, the 400 wide edge points up and the 200 high edge points left, so the
    // bounds run from x = 50 - 200 to 50.
    ExpectRect(panel.ScreenRect(), {50 - 200, 60, 200, 400}, "turned panel");
}

TEST_F(CanvasLayoutTest, PlacingAtAScreenPixelMovesThePivotThere) {
    Engine::Get().Services().Get<Screen>().SetSize({1080, 1920});
    auto& panel = Element(canvasObject, "panel", {300, 300}, {1, 0}, {1, 0});
    // Uneven scale together with a turn means the marker's place cannot be found by undoing an
    // offset and one factor: SetScreenPosition has to invert the parent's whole transform.
    panel.GetTransform().SetLocalScale({0.5f, 2, 1});
    panel.GetTransform().SetLocalEulerAngles({0, 0, 30});
    auto& marker = Element(panel.GetGameObject(), "marker", {40, 40}, {0, 1}, {0, 1}, {0.5f, 0});
    // The last target lies outside the window: positions are not clamped to it.
    const glm::vec2 targets[] = {{0, 0}, {540, 960}, {1079, 1919}, {-200, 3000}};
    for (glm::vec2 target : targets) {
        marker.SetScreenPosition(target);
        auto at = marker.ScreenPosition();
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->x, target.x, 1e-2f);
        EXPECT_NEAR(at->y, target.y, 1e-2f);
    }
    // The canvas root covers the window and does not move.
    canvasRect.SetScreenPosition({5, 5});
    // The window's centre, since the root's pivot is in its middle: half of 1080 x 1920. The
    // request for (5, 5) has no effect.
    EXPECT_EQ(*canvasRect.ScreenPosition(), glm::vec2(540, 960));
}

TEST_F(CanvasLayoutTest, TransformsReadInPixelsAndTheirMovesAreKept) {
    // Twice the design size, so one canvas unit is two pixels throughout this test.
    Engine::Get().Services().Get<Screen>().SetSize({1440, 2560});
    auto& box = Element(canvasObject, "box", {100, 100}, {0, 0}, {0, 0});
    box.anchoredPosition = {100, 100};
    canvas.Layout();
    EXPECT_NEAR(box.GetTransform().Position().x, 200.0f, 1e-3f) << "world position is in pixels";
    EXPECT_NEAR(box.GetTransform().Position().y, 200.0f, 1e-3f);

    // Moving the object's world position (as a loop animation or a follower does) moves
    // the rectangle, before and after the next layout pass.
    box.GetTransform().SetPosition({400, 600, 0});
    EXPECT_NEAR(box.ScreenPosition()->x, 400.0f, 1e-3f);
    canvas.Layout();
    // The pass turns the Transform's pixels back into canvas units: (400, 600) / 2 = (200, 300).
    // If it wrote the old field to the Transform instead, the move would be lost.
    EXPECT_NEAR(box.anchoredPosition.x, 200.0f, 1e-3f);
    EXPECT_NEAR(box.anchoredPosition.y, 300.0f, 1e-3f);
    ExpectRect(box.ScreenRect(), {300, 500, 200, 200}, "moved box");

    // And a change of the fields moves the Transform at the next pass.
    box.anchoredPosition = {0, 0};
    canvas.Layout();
    EXPECT_NEAR(box.GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(CanvasLayoutTest, WorldSpacePanelHasItsOwnSizeAndScale) {
    GameObject& panelObject = scene.CreateObject("EnemyCanvas");
    auto& panelRect = panelObject.AddComponent<RectTransform>();
    // A world-space canvas takes its size from its own sizeDelta, not from the window. At a scale
    // of 0.01 it is 2 x 1 world units around (10, 2, 5).
    panelRect.sizeDelta = {200, 100};
    auto& panel = panelObject.AddComponent<Canvas>();
    panel.renderMode = RenderMode::WorldSpace;
    panelObject.GetTransform().SetPosition({10, 2, 5});
    panelObject.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});

    auto& bar = Element(panelObject, "bar", {0, 20}, {0, 0}, {1, 0}, {0.5f, 0});
    EXPECT_EQ(bar.Size(), glm::vec2(200, 20));
    auto corners = bar.Corners();
    ASSERT_TRUE(corners);
    // Corner 0 is the bottom-left and corner 2 the top-right. The bar spans x from 9 to 11 and
    // stands on the panel's bottom edge at 1.5; its 20 units add 0.2.
    EXPECT_NEAR((*corners)[0].x, 9.0f, 1e-5f);
    EXPECT_NEAR((*corners)[0].y, 1.5f, 1e-5f);
    EXPECT_NEAR((*corners)[2].x, 11.0f, 1e-5f);
    EXPECT_NEAR((*corners)[2].y, 1.7f, 1e-5f);
    EXPECT_FLOAT_EQ((*corners)[2].z, 5.0f);

    // Its owner turns it to face the camera: the panel turns about its pivot.
    panelObject.GetTransform().SetEulerAngles({0, 180, 0});
    corners = bar.Corners();
    EXPECT_NEAR((*corners)[0].x, 11.0f, 1e-5f);
    EXPECT_FALSE(bar.ScreenRect()) << "a world panel reaches the screen only through a camera";
    EXPECT_FLOAT_EQ(panel.ScaleFactor(), 1.0f);

    GameObject& stray = scene.CreateObject("stray");
    EXPECT_FALSE(stray.AddComponent<RectTransform>().ScreenRect()) << "outside any canvas";
}

TEST_F(CanvasLayoutTest, OnlyTheTopmostCanvasIsARoot) {
    auto& inner = Element(canvasObject, "inner", {100, 100});
    auto& innerCanvas = inner.GetGameObject().AddComponent<Canvas>();
    EXPECT_TRUE(canvas.IsRootCanvas());
    EXPECT_FALSE(innerCanvas.IsRootCanvas());
    EXPECT_EQ(inner.RootCanvas(), &canvas);
    ExpectRect(inner.ScreenRect(), {310, 590, 100, 100}, "nested canvas is an element");
    // The inner canvas is left out of this list; it is laid out by the canvas above it.
    const auto& order = Engine::Ui().CanvasesFrontToBack();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], &canvas);
}

TEST_F(CanvasLayoutTest, CanvasesAreOrderedBySortingOrderThenByEnabling) {
    auto make = [&](const char* name, int order) -> Canvas& {
        GameObject& o = scene.CreateObject(name);
        o.AddComponent<RectTransform>();
        auto& c = o.AddComponent<Canvas>();
        // Set once the component is already on the object, so the list has to honour a value that
        // changes after adding.
        c.sortingOrder = order;
        return c;
    };
    Canvas& back = make("back", -1);
    Canvas& front = make("front", 5);
    Canvas& later = make("later", 0);
    // Highest sortingOrder first. The fixture's canvas and "later" both have 0, and the one
    // enabled last comes in front.
    const std::vector<Canvas*> want{&front, &later, &canvas, &back};
    EXPECT_EQ(Engine::Ui().CanvasesFrontToBack(), want);
    later.GetGameObject().SetActive(false);
    EXPECT_EQ(Engine::Ui().CanvasesFrontToBack(), (std::vector<Canvas*>{&front, &canvas, &back}));
}

}  // namespace
