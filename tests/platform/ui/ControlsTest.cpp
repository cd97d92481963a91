/*
 * Exercises the UI controls from the outside: buttons, sliders, horizontal rows, filled images,
 * sprite sizes and text. Tests build small trees of boxes under one canvas, feed pointer positions
 * straight to the UI system's pointer or change a control's fields, then compare tints, values and
 * screen rectangles with numbers worked out by hand. Pointer calls act at once, but switches on
 * groups, row placement and slider handles are read after LayoutAll, which stands in for the pass
 * a frame would make. The text tests need the font in the content directory, and the sprite test
 * writes its own files to a temporary one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    // contentDir is set because the text tests measure with a font loaded from there. The members
    // below use the engine while they are initialised, so it has to come first.
    Engine engine{EngineOptions{
        .contentDir = CORVANE_CONTENT_DIR, .openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    // Calls a member function during initialisation, which works because scene, the one member it
    // uses, is declared above.
    GameObject& root = MakeCanvas();
    UiSystem& ui = Engine::Ui();

    GameObject& MakeCanvas() {
        GameObject& o = scene.CreateObject("Canvas");
        o.AddComponent<RectTransform>();
        o.AddComponent<Canvas>();
        return o;
    }
    // Anchors and pivot at zero make `at` the box's bottom-left corner, measured from the
    // parent's. The canvas scale is 1 in these tests, so units can be read as pixels.
    GameObject& Box(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = parent.AddChild(GameObject::Create(name));
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return o;
    }
    // Dereferences both the component and the optional unchecked: use it just for objects with a
    // RectTransform below a canvas. Within the fixture the name hides the Screen service type.
    PixelRect Screen(GameObject& o) { return *o.GetComponent<RectTransform>()->ScreenRect(); }
};

TEST_F(ControlsTest, ButtonTintsByStateAndClicksOnlyWhenInteractable) {
    GameObject& o = Box(root, "button", {100, 100}, {200, 80});
    auto& image = o.AddComponent<Image>();
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    auto& p = ui.Pointer();

    // The normal tint is in place as soon as the button is added, before a layout pass or pointer
    // event.
    EXPECT_EQ(image.tint, button.normalColor);
    p.Move(ui, {150, 120});
    EXPECT_EQ(image.tint, button.highlightedColor);
    p.Press(ui, {150, 120});
    EXPECT_EQ(image.tint, button.pressedColor);
    EXPECT_EQ(image.EffectiveColor(), button.pressedColor) << "the tint multiplies the colour";
    p.Move(ui, {500, 500});
    EXPECT_EQ(image.tint, button.pressedColor) << "pressed until let go, even outside";
    p.Release(ui, {500, 500});
    EXPECT_EQ(image.tint, button.normalColor);
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    p.Press(ui, {150, 120});
    p.Release(ui, {150, 120});
    EXPECT_EQ(clicks, 1);
    // The pointer is still over the button after the release, so it goes back to highlighted, not
    // to normal.
    EXPECT_EQ(image.tint, button.highlightedColor);

    // A group switched off above it greys it out at the next layout pass, and taps do
    // nothing, without reaching anything behind it either.
    auto& behind = Box(root, "behind", {0, 0}, {720, 1280});
    behind.AddComponent<Image>();
    // A later sibling lies in front, so without this move the full-window box would cover the
    // button and take its presses.
    behind.SetSiblingIndex(0);
    auto& behindButton = behind.AddComponent<Button>();
    int behindClicks = 0;
    behindButton.OnClick.Add([&] { ++behindClicks; });
    root.AddComponent<CanvasGroup>().interactable = false;
    // Flipping the group does not touch the button's tint by itself; the pass picks it up.
    ui.LayoutAll();
    EXPECT_EQ(image.tint, button.disabledColor);
    p.Press(ui, {150, 120});
    EXPECT_EQ(image.tint, button.disabledColor) << "no press look while disabled";
    p.Release(ui, {150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 0);
}

TEST_F(ControlsTest, SliderFollowsPressesAndDragsOnItsTrack) {
    // A slider of 200 x 20 at (100, 100); its track is the fill area, fully stretched.
    GameObject& o = Box(root, "slider", {100, 100}, {200, 20});
    auto& slider = o.AddComponent<Slider>();
    GameObject& area = Box(o, "area", {0, 0}, {0, 0});
    auto& areaRect = *area.GetComponent<RectTransform>();
    // With anchors from 0 to 1 and no size of its own, the area equals the slider's rectangle: x
    // from 100 to 300.
    areaRect.anchorMax = glm::vec2(1.0f);
    GameObject& fill = Box(area, "fill", {0, 0}, {0, 0});
    fill.AddComponent<Image>();
    slider.fillRect = fill.GetComponent<RectTransform>();
    GameObject& handle = Box(o, "handleArea", {0, 0}, {0, 0});
    handle.GetComponent<RectTransform>()->anchorMax = glm::vec2(1.0f);
    GameObject& knob = Box(handle, "knob", {0, 0}, {20, 0});
    // The knob is placed by its centre, so its left edge is 10 pixels left of the point that marks
    // the value.
    knob.GetComponent<RectTransform>()->pivot = glm::vec2(0.5f);
    knob.AddComponent<Image>();
    slider.handleRect = knob.GetComponent<RectTransform>();
    // Gives the bare track something to hit. A box without a graphic is passed over by the hit
    // test, and a press beside the fill and the knob would find nothing.
    o.AddComponent<Image>();
    std::vector<float> heard;
    slider.OnValueChanged.Add([&](float v) { heard.push_back(v); });
    auto& p = ui.Pointer();

    p.Press(ui, {150, 110});
    // The value is the share of the track left of the pointer: (150 - 100) / 200 = 0.25.
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f) << "a press on the track jumps there";
    p.Move(ui, {250, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f) << "and a drag follows";
    // The pointer has left the slider on both axes, yet the drag still belongs to it; x alone sets
    // the value.
    p.Move(ui, {900, 300});
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "past the end: clamped";
    p.Release(ui, {900, 300});
    // Value() changes at once, but the fill's anchor and the knob's place are read after a pass.
    ui.LayoutAll();
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1.0f);
    // At value 1 the knob's centre is at 300, and half its width of 20 puts the left edge at 290.
    EXPECT_EQ(Screen(knob).x, 290.0f) << "the handle sits at the value";

    // Grabbing the handle 6 pixels right of its centre does not move the value.
    slider.SetValue(0.5f);
    // Moves the knob to its new centre at 200 first, so that the press at 206 falls on it and not
    // on the bare track.
    ui.LayoutAll();
    p.Press(ui, {206, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    p.Move(ui, {226, 110});
    // The 6 pixels between pointer and centre are kept during the drag: 226 - 6 = 220, and (220 -
    // 100) / 200 = 0.6.
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
    p.Release(ui, {226, 110});

    // Whole numbers: the value under the pointer, rounded.
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    // (163 - 100) / 200 = 0.315, which on a range up to 10 is 3.15 and rounds to 3.
    p.Press(ui, {163, 110});
    p.Release(ui, {163, 110});
    EXPECT_EQ(slider.Value(), 3.0f);

    slider.interactable = false;
    // Drops the values heard so far, so that a single call from here on fails the check.
    heard.clear();
    p.Press(ui, {290, 110});
    p.Move(ui, {120, 110});
    p.Release(ui, {120, 110});
    EXPECT_TRUE(heard.empty()) << "a non-interactable slider ignores the pointer";
}

struct RowCase {
    const char* what;
    TextAlignment alignment;
    // "control" lets the row set the children's size; "expand" shares out the spare room, as wider
    // slots or, when the size is controlled too, as wider children.
    bool controlWidth, expandWidth, controlHeight, expandHeight;
    float xs[3];  // left edges of the children, from the row's left
    float widths[3];
    float y, height;  // of the first child, from the row's bottom
};

TEST_F(ControlsTest, HorizontalLayoutPlacesChildrenByItsSwitches) {
    // A 500 x 200 row at the origin, padding left 10, right 20, top 5, bottom 15,
    // spacing 10; three children of 100 x 50.
    const RowCase cases[] = {
        {"fixed, upper left",
         TextAlignment::UpperLeft,
         false,
         false,
         false,
         false,
         {10, 120, 230},
         {100, 100, 100},
         145,
         50},
        {"fixed, upper right",
         TextAlignment::UpperRight,
         false,
         false,
         false,
         false,
         {160, 270, 380},
         {100, 100, 100},
         145,
         50},
        {"fixed, middle centre",
         TextAlignment::MiddleCenter,
         false,
         false,
         false,
         false,
         {85, 195, 305},
         {100, 100, 100},
         80,
         50},
        {"expanded slots, lower left",
         TextAlignment::LowerLeft,
         false,
         true,
         false,
         true,
         {10, 170, 330},
         {100, 100, 100},
         15,
         50},
        {"expanded slots, centred in them",
         TextAlignment::MiddleCenter,
         false,
         true,
         false,
         true,
         {35, 195, 355},
         {100, 100, 100},
         80,
         50},
        // Controlled children have no preferred size of their own: they share the row.
        {"controlled and expanded",
         TextAlignment::UpperLeft,
         true,
         true,
         true,
         true,
         {10, 170, 330},
         {150, 150, 150},
         15,
         180},
        {"controlled, not expanded",
         TextAlignment::UpperLeft,
         true,
         false,
         true,
         false,
         {10, 20, 30},
         {0, 0, 0},
         195,
         0},
    };
    GameObject& row = Box(root, "row", {0, 0}, {500, 200});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. Inside the padding 470 x 180 remain. Three children
    // and two gaps take 320, so centring starts at 10 + 150 / 2 = 85, and aligning right ends at
    // 480. Expanded slots are (470 - 20) / 3 = 150 wide, and a child of 100 centred in one moves
    // in by 25.
    group.padding = {10, 20, 5, 15};
    group.spacing = 10;
    GameObject* kids[3];
    for (int i = 0; i < 3; ++i)
        kids[i] = &Box(row, "kid", {0, 0}, {100, 50});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The controlled cases overwrite the children's sizes. Putting them back keeps each case
        // independent of the ones before it.
        for (GameObject* k : kids)
            k->GetComponent<RectTransform>()->sizeDelta = {100, 50};
        group.childAlignment = c.alignment;
        group.childControlWidth = c.controlWidth;
        group.childForceExpandWidth = c.expandWidth;
        group.childControlHeight = c.controlHeight;
        group.childForceExpandHeight = c.expandHeight;
        ui.LayoutAll();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Screen(*kids[i]).x, c.xs[i]) << i;
            EXPECT_FLOAT_EQ(Screen(*kids[i]).width, c.widths[i]) << i;
        }
        // Measured from the bottom, though the row aligns from the top: 200 - 5 - 50 = 145 for the
        // upper cases, and 15 + (180 - 50) / 2 = 80 for the middle ones.
        EXPECT_FLOAT_EQ(Screen(*kids[0]).y, c.y);
        EXPECT_FLOAT_EQ(Screen(*kids[0]).height, c.height);
    }
}

TEST_F(ControlsTest, HorizontalLayoutFollowsItsChildrenAndTheirText) {
    GameObject& row = Box(root, "row", {0, 0}, {600, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    group.spacing = 5;
    GameObject& a = Box(row, "a", {0, 0}, {100, 50});
    GameObject& b = Box(row, "b", {0, 0}, {60, 50});
    ui.LayoutAll();
    EXPECT_EQ(Screen(b).x, 105.0f);

    GameObject& first = Box(row, "first", {0, 0}, {40, 50});
    first.SetSiblingIndex(0);
    // A hidden child gives up its width and its gap: b moves to 40 + 5 = 45, with one gap before
    // it.
    a.SetActive(false);
    ui.LayoutAll();
    EXPECT_EQ(Screen(first).x, 0.0f);
    EXPECT_EQ(Screen(b).x, 45.0f) << "reordered and hidden children are taken at the next pass";

    // A controlled label is as wide as its text.
    group.childControlWidth = true;
    auto& label = Box(row, "label", {0, 0}, {10, 50}).AddComponent<Text>();
    label.text = "Shop";
    ui.LayoutAll();
    EXPECT_NEAR(Screen(label.GetGameObject()).width, label.PreferredWidth(), 1e-3f);
    // Guards the check above, which would also pass with both widths at 0, as happens when the
    // font cannot be read.
    EXPECT_GT(label.PreferredWidth(), 50.0f);
    // Padding left and right are 0, and three active children make two gaps of 5; the hidden one
    // adds none.
    EXPECT_FLOAT_EQ(group.PreferredSize().x, 0 + 0 + label.PreferredWidth() + 2 * 5)
        << "plain rectangles ask for nothing when their width is controlled";
}

struct FillCase {
    FillMethod method;
    // Its meaning depends on the method: 0 is the left edge for Horizontal and the bottom for
    // Vertical, 1 the opposite edge. For Radial360, 0 starts at the bottom and 2 at the top.
    int origin;
    bool clockwise;
    float amount;
    // A point as fractions of the rectangle, from its bottom-left corner, so the image's pixel
    // size plays no part.
    glm::vec2 at;
    bool covered;
};

TEST_F(ControlsTest, ImageFillCoversItsShareOfTheRectangle) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {0.25f, 0.5f}, true},
        {FillMethod::Horizontal, 0, true, 0.3f, {0.35f, 0.5f}, false},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.75f, 0.5f}, true},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.65f, 0.5f}, false},
        {FillMethod::Vertical, 0, true, 0.5f, {0.9f, 0.4f}, true},
        {FillMethod::Vertical, 1, true, 0.5f, {0.9f, 0.4f}, false},
        // Radial from the bottom, clockwise: a quarter covers the lower-left quadrant.
        {FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, true},
        {FillMethod::Radial360, 0, true, 0.25f, {0.8f, 0.3f}, false},
        {FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, true},
        {FillMethod::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, true},  // top, clockwise: right half
        {FillMethod::Radial360, 2, true, 0.5f, {0.2f, 0.5f}, false},
        {FillMethod::Radial360, 1, true, 0.0f, {0.9f, 0.5f}, false},
        {FillMethod::Radial360, 1, true, 1.0f, {0.1f, 0.5f}, true},
    };
    auto& image = Box(root, "timer", {0, 0}, {100, 100}).AddComponent<Image>();
    // Needed before the loop: with another type such as Simple, the fill settings do not count, as
    // the last check shows.
    image.type = ImageType::Filled;
    for (const auto& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.FillCovers(c.at), c.covered)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
            << " at " << c.at.x << "," << c.at.y;
    }
    image.type = ImageType::Simple;
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(image.FillCovers({0.9f, 0.9f})) << "a simple image ignores the fill";
}

TEST_F(ControlsTest, NativeSizeComesFromTheSpriteFile) {
    const auto dir = std::filesystem::temp_directory_path() / "corvane_ui_sprites";
    std::filesystem::create_directories(dir / "sprites");
    {
        // The signature and the IHDR chunk's size fields are all a size needs.
        const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                        'I',  'H', 'D', 'R', 0,    0,    1,    44,   0, 0, 0, 90};
        // Binary mode keeps the line-break bytes in the signature as they are on platforms that
        // translate them in text mode. The temporary stream closes at the end of the statement, so
        // the file is complete before the library reads it.
        std::ofstream(dir / "sprites" / "Star.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(head), sizeof head);
        std::ofstream(dir / "sprites" / "Broken.png") << "not a png";
    }
    SpriteLibrary sprites(dir);
    EXPECT_EQ(sprites.Size("Star"), glm::ivec2(300, 90));
    LogCapture log;
    EXPECT_EQ(sprites.Size("Broken"), glm::ivec2(0));
    // Asked twice on purpose: the second call must give zero again without logging again.
    EXPECT_EQ(sprites.Size("Broken"), glm::ivec2(0));
    EXPECT_EQ(sprites.Size("Missing"), glm::ivec2(0));
    EXPECT_EQ(log.Count("Sprite \"Broken\" cannot be read"), 1) << "said once";
    EXPECT_EQ(log.Count("Sprite \"Missing\" cannot be read"), 1);
    // With the parent step resolved, this path leads back to Star.png, which exists. The zero
    // therefore comes from refusing the name, not from a file that was not found.
    EXPECT_EQ(sprites.Size("../sprites/Star"), glm::ivec2(0)) << "no way out of sprites/";
    EXPECT_TRUE(log.Contains("not a content name"));

    // Registers a size under a name with the engine's own library, so this half needs no file.
    Engine::Ui().Sprites().Add("Coin", {64, 32});
    auto& image = Box(root, "coin", {0, 0}, {10, 10}).AddComponent<Image>();
    image.sprite = "Coin";
    // These anchors span half the canvas, 360 units, which count towards the width. Merely writing
    // 64 to sizeDelta would give 424, so SetNativeSize has to allow for the anchors.
    image.GetComponent<RectTransform>()->anchorMax = glm::vec2(0.5f, 0.0f);  // stretched
    image.SetNativeSize();
    EXPECT_EQ(image.GetComponent<RectTransform>()->Size(), glm::vec2(64, 32));
    image.sprite.clear();
    // With no sprite named there is no native size, and the rectangle keeps the one it has.
    image.SetNativeSize();
    EXPECT_EQ(image.GetComponent<RectTransform>()->Size(), glm::vec2(64, 32));
    // The checks above are EXPECTs, which carry on after a failure, so a failed one still reaches
    // this cleanup.
    std::filesystem::remove_all(dir);
}

TEST_F(ControlsTest, TextMeasuresWithTheShippedFont) {
    auto& label = Box(root, "label", {0, 0}, {400, 200}).AddComponent<Text>();
    label.fontSize = 40;
    ASSERT_NE(label.GetFont(), nullptr) << "content/fonts/DejaVuSans.ttf ships with the game";
    // DejaVu Sans: ascent 1901, descent -483 and no line gap, in 2048 units per em.
    const TextMeasure one = label.GetFont()->Measure("Ag", 40, 0);
    // 40 * 2384 / 2048 = 46.5625; the descent is negative, hence the plus.
    EXPECT_NEAR(one.lineHeight, 40.0f * (1901 + 483) / 2048, 1e-3f);
    EXPECT_NEAR(one.ascent, 40.0f * 1901 / 2048, 1e-3f);

    label.text = "iiii";
    const float narrow = label.PreferredWidth();
    label.text = "WWWW";
    const float wide = label.PreferredWidth();
    EXPECT_GT(wide, 2 * narrow) << "proportional, not fixed-width, advances";
    label.fontSize = 80;
    EXPECT_NEAR(label.PreferredWidth(), 2 * wide, 1e-3f);
    // Back to 40, which the line height measured above and the wrapping below count on.
    label.fontSize = 40;

    // Wrapping to the rectangle: every line fits, words stay whole, spaces at a break
    // do not count.
    label.text = "the quick brown fox jumps over the lazy dog";
    TextMeasure m = label.Measure();
    // Makes sure the text really wrapped; a single line would leave the loop with no breaks to
    // look at.
    ASSERT_GT(m.lines.size(), 1u);
    std::string rejoined;
    // begin and end are offsets into label.text, with end one past the last character. Joining the
    // parts with one space for each break must give the text back, which shows that no character
    // was lost or repeated.
    for (const TextLine& l : m.lines) {
        EXPECT_LE(l.width, 400.0f);
        const std::string part = label.text.substr(l.begin, l.end - l.begin);
        EXPECT_NE(part.front(), ' ');
        rejoined += (rejoined.empty() ? "" : " ") + part;
    }
    EXPECT_EQ(rejoined, label.text);
    label.horizontalOverflow = HorizontalOverflow::Overflow;
    EXPECT_EQ(label.Measure().lines.size(), 1u);
    EXPECT_GT(label.Measure().width, 400.0f);

    // Truncate keeps the lines that fit the height whole: 200 / 46.4 -> 4 of 6.
    label.text = "1\n2\n3\n4\n5\n6";
    // Four lines take 186.25 units and a fifth would need 232.8. The line breaks come from the
    // text itself, as horizontal overflow is still on.
    EXPECT_EQ(label.Measure().lines.size(), 4u);
    label.verticalOverflow = VerticalOverflow::Overflow;
    EXPECT_EQ(label.Measure().lines.size(), 6u);
    EXPECT_NEAR(label.PreferredHeight(), 6 * one.lineHeight, 1e-3f);
}

struct AlignCase {
    TextAlignment alignment;
    float x;  // line origin, from the rectangle's left
    float y;  // baseline, from the rectangle's bottom
};

TEST_F(ControlsTest, TextAlignmentPlacesTheLinesInTheRectangle) {
    auto& label = Box(root, "label", {0, 0}, {300, 100}).AddComponent<Text>();
    label.fontSize = 20;
    label.text = "Hi";
    const TextMeasure m = label.Measure();
    // The widths come from the font, so the expected places are built from this measurement. At
    // size 20 a line is 23.28 high with an ascent of 18.56, which puts the baseline at 81.44,
    // 43.08 and 4.72 for the three cases.
    const float w = m.lines[0].width, lh = m.lineHeight, asc = m.ascent;
    const AlignCase cases[] = {
        {TextAlignment::UpperLeft, 0, 100 - asc},
        {TextAlignment::MiddleCenter, (300 - w) / 2, 100 - (100 - lh) / 2 - asc},
        {TextAlignment::LowerRight, 300 - w, lh - asc},
    };
    // The pivot is the bottom-left corner here, so local units are from that corner.
    for (const auto& c : cases) {
        label.alignment = c.alignment;
        const auto lines = label.PlaceLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "Hi");
        EXPECT_NEAR(lines[0].origin.x, c.x, 1e-3f);
        EXPECT_NEAR(lines[0].origin.y, c.y, 1e-3f);
    }
}

TEST_F(ControlsTest, AMissingFontMeasuresNothingAndSaysSoOnce) {
    // Has to exist before the label is first measured, or the one message would be missed.
    LogCapture log;
    auto& label = Box(root, "label", {0, 0}, {300, 100}).AddComponent<Text>();
    label.font = "NoSuchFont";
    label.text = "Hello";
    EXPECT_EQ(label.PreferredWidth(), 0.0f);
    // A second use of the same missing font: nothing is placed, and the log must still hold a
    // single message.
    EXPECT_TRUE(label.PlaceLines().empty());
    EXPECT_EQ(log.Count("Font \"NoSuchFont\" cannot be read"), 1);
}

}  // namespace
