// Switches, sliders and paged strips on a screen-space canvas built in code, driven by
// the pointer the way the headless runner drives it (press, move, release, frames).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/events/DebugFlags.h"
#include "modules/savevalues/SaveValues.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/ButtonAnimation.h"
#include "ui/controls/DebugPanel.h"
#include "ui/controls/Pages.h"
#include "ui/controls/Switcher.h"
#include "ui/pageslayout/Page.h"
#include "ui/pageslayout/PageLayoutTester.h"
#include "ui/pageslayout/PagesLayoutGroup.h"
#include "ui/savevalues/SaveValueSlider.h"
#include "ui/savevalues/SaveValueSwitcher.h"

using namespace Platform;
using Tessel::Modules::SaveValueSystem::SaveValueBool;
using Tessel::Modules::SaveValueSystem::SaveValueFloat;
using Tessel::Modules::SaveValueSystem::SaveValueSlider;
using Tessel::Modules::SaveValueSystem::SaveValueSwitcher;
using Tessel::UI::Pages;
using Tessel::UI::Switcher;
using Tessel::UI::PagesLayout::Page;
using Tessel::UI::PagesLayout::PagesLayoutGroup;

namespace {

// Shared pieces for the control tests. Each test hangs its controls on canvasRoot while it is
// dormant, sets their fields, and then moves the canvas into the scene with Wake. After that
// canvasRoot is empty, so a test that needs several canvases makes its own.
class ControlsPartsTest : public UiTest::UiTest {
protected:
    // A dormant canvas filling the 720×1280 headless window.
    std::unique_ptr<GameObject> canvasRoot = [] {
        // Runs anew for each test, since the test framework makes a fresh fixture every time.
        auto o = GameObject::Create("Canvas");
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>();
        return o;
    }();

    // Adds a rectangle under `parent`, which owns it; `at` is the offset of its anchored position,
    // so {0, 0} leaves it centred.
    static GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 size,
                           glm::vec2 at = {0, 0}) {
        GameObject& o = parent.AddChild(GameObject::Create(name));
        auto& r = o.AddComponent<RectTransform>();
        r.sizeDelta = size;
        r.anchoredPosition = at;
        return o;
    }

    // A switch in the middle of the screen: a 200-wide track and a 60-wide knob.
    template <typename S = Switcher>
    S& MakeSwitch(GameObject& parent, bool initValue) {
        GameObject& track = Box(parent, "Switch", {200, 80});
        auto& container = track.AddComponent<Image>();
        GameObject& knob = Box(track, "Knob", {60, 60});
        auto& handle = knob.AddComponent<Image>();
        // Presses on the knob have to reach the track underneath, which carries the switch
        // component.
        handle.raycastTarget = false;
        auto& s = track.AddComponent<S>();
        s.container = &container;
        s.handle = &handle;
        // Read when the switch is enabled, so it has to be set before the canvas is woken.
        s.initValue = initValue;
        s.clickSound = false;
        return s;
    }
    // Measured from the middle of the track: 50 is the on end and -50 the off end.
    static float HandleX(const Switcher& s) {
        return RectTransform::Of(s.handle->GetGameObject())->anchoredPosition.x;
    }

    // Press, MoveTo and Release each step a frame, so the interface handles one pointer event
    // before the next arrives.
    void Press(glm::vec2 p) {
        Engine::Input().PointerPress(p);
        Step();
    }
    void MoveTo(glm::vec2 p) {
        Engine::Input().PointerMove(p);
        Step();
    }
    void Release(glm::vec2 p) {
        Engine::Input().PointerRelease(p);
        Step();
    }
    // A press at `from`, a move in steps to `to` and a release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        // A drag takes steps + 2 frames. The last move has fraction 1 and lands on `to`, so the
        // release adds no distance of its own.
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }

    static constexpr glm::vec2 kCentre{360, 640};
};

TEST_F(ControlsPartsTest, TheSwitchHandleSitsInsetFromEitherEdgeAndATapFlipsIt) {
    Switcher& s = MakeSwitch(*canvasRoot, true);
    std::vector<bool> announced;
    // Added before the wake, so the announcement made while enabling is caught as well.
    s.OnValueChanged.Add([&](bool v) { announced.push_back(v); });
    Wake(std::move(canvasRoot));

    EXPECT_TRUE(s.IsOn());
    EXPECT_EQ(announced, std::vector<bool>{true}) << "enabling set it from off";
    announced.clear();
    EXPECT_FLOAT_EQ(HandleX(s), 50.0f) << "200 / 2 - 60 / 2 - 20";
    EXPECT_EQ(s.handle->color, s.onColor);

    s.SetValue(true, false);
    StepSeconds(0.5f);
    EXPECT_TRUE(announced.empty()) << "setting the value it has announces nothing";
    EXPECT_FLOAT_EQ(HandleX(s), 50.0f);

    // Press and release at one point make a tap. The value flips at once, while the knob needs the
    // half second below to slide over.
    Press(kCentre);
    Release(kCentre);
    EXPECT_FALSE(s.IsOn());
    EXPECT_EQ(announced, std::vector<bool>{false});
    StepSeconds(0.5f);
    EXPECT_NEAR(HandleX(s), -50.0f, 1e-3f) << "the knob slid to the off end";
    EXPECT_EQ(s.handle->color, s.offColor);
}

// Also shows that a drag that is too short doesn't count as a tap: 80 units leave the switch as it
// was.
TEST_F(ControlsPartsTest, ASidewaysDragOfMoreThanHalfTheTrackSetsTheSwitch) {
    struct Case {
        float dx;
        bool startOn;
        bool expectOn;
    };
    // Half the track is 100 screen units; the press starts at the track's left end so
    // that the release stays on the switch.
    for (const Case c : {Case{120, false, true}, Case{80, false, false}, Case{-120, true, false},
                         Case{-80, true, true}}) {
        auto root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        Switcher& s = MakeSwitch(*root, c.startOn);
        GameObject& live = Wake(std::move(root));
        // 95 from the centre is 5 inside the track's edge. A drag of 120 from there ends 25 past
        // the centre, still on the track.
        const glm::vec2 from = kCentre + glm::vec2(c.dx > 0 ? -95.0f : 95.0f, 0);
        Drag(from, from + glm::vec2(c.dx, 0));
        EXPECT_EQ(s.IsOn(), c.expectOn) << "drag " << c.dx;
        // Gone before the next case, so the old switch can't take the next drag at the same place.
        Destroy(&live);
        Step();
    }
}

TEST_F(ControlsPartsTest, ASavedSwitchShowsTheSavedValueAndWritesTaps) {
    auto& saved = ModulesTest::AddAsset<SaveValueBool>("SfxSetting");
    saved.itemID = "Sfx";
    saved.initValue = false;
    // Set up before the switch wakes, because the switch reads the saved value while it is
    // enabled.
    saved.Setup();
    // Given true on purpose, against the saved false, so the check below can tell which of the two
    // was used.
    SaveValueSwitcher& s = MakeSwitch<SaveValueSwitcher>(*canvasRoot, true);
    s.saveValueBool = &saved;
    Wake(std::move(canvasRoot));

    EXPECT_FALSE(s.IsOn()) << "the saved value wins over initValue";
    // No frame has passed yet: the first value places the knob directly, without a slide.
    EXPECT_FLOAT_EQ(HandleX(s), -50.0f);

    Press(kCentre);
    Release(kCentre);
    EXPECT_TRUE(s.IsOn());
    EXPECT_TRUE(saved.CurrentValue());

    // The link runs both ways: a tap writes the asset, and a change to the asset moves the switch
    // without writing back a different value.
    saved.SetValue(false);  // from elsewhere: the switch follows
    EXPECT_FALSE(s.IsOn());
    StepSeconds(0.5f);
    EXPECT_NEAR(HandleX(s), -50.0f, 1e-3f);
}

TEST_F(ControlsPartsTest, ASavedSliderShowsItsPercentageAndADragWritesTheValue) {
    auto& saved = ModulesTest::AddAsset<SaveValueFloat>("VolumeSetting");
    saved.itemID = "Volume";
    saved.initValue = 0.5f;
    saved.Setup();
    GameObject& track = Box(*canvasRoot, "Slider", {400, 40});
    track.AddComponent<Image>();
    auto& slider = track.AddComponent<Slider>();
    GameObject& label = Box(*canvasRoot, "Value", {100, 40}, {0, 100});
    auto& text = label.AddComponent<Text>();
    // Gets no reference to the slider; it works with the one on its own object, which is therefore
    // added first.
    auto& bound = track.AddComponent<SaveValueSlider>();
    bound.saveValueFloat = &saved;
    bound.currentValueText = &text;
    Wake(std::move(canvasRoot));

    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(text.text, "50%");

    // The track runs from x 160 to 560: a drag to three quarters of it.
    Drag({360, 640}, {460, 640});
    // 460 is 300 of the track's 400 units from its left end, hence 0.75. The press at 360 stands
    // for the 0.5 already held.
    EXPECT_NEAR(saved.CurrentValue(), 0.75f, 1e-3f);
    EXPECT_EQ(text.text, "75%");
    EXPECT_TRUE(saved.HasChanged());
}

// Page n rests at -(n - 0.5) * width, so the page for a place is -x / width + 0.5, rounded and
// held between 1 and 3. At -1100 that is 2.07, page 2; at -5000 it is 7.64, held to 3; at 600 it
// is below 1, held to 1; at -1400 it is 2.5, which goes to the even 2.
TEST_F(ControlsPartsTest, PagesSnapToTheNearestPageWithinTheStrip) {
    struct Case {
        float releaseX;  // where the drag leaves the strip
        float expectX;
    };
    // Width 700, three pages: page 1 at -350, page 2 at -1050, page 3 at -1750.
    for (const Case c : {Case{-1100, -1050}, Case{-5000, -1750}, Case{600, -350},
                         Case{-700, -1050} /* t = -1.5: halves go to the even page number */,
                         Case{-1400, -1050}, Case{-1750, -1750}}) {
        auto root = GameObject::Create("Strip");
        root->AddComponent<RectTransform>();
        auto& pages = root->AddComponent<Pages>();
        Wake(std::move(root));
        EXPECT_FLOAT_EQ(pages.GetXPosBasedOnPage(2), -1050.0f);
        PointerEventData e;
        e.pressPosition = {0, 0};
        // Puts the strip on page 1 before the drag begins, as the drag is measured from here.
        RectTransform::Of(pages.GetGameObject())->anchoredPosition = {-350, 0};
        pages.OnBeginDrag(e);
        // The pointer started at 0 and the strip at -350, so a pointer at releaseX + 350 carries
        // the strip to releaseX: for -1100 the pointer goes to -750.
        e.position = {c.releaseX + 350.0f, 0};
        pages.OnDrag(e);
        pages.OnEndDrag(e);
        EXPECT_FLOAT_EQ(pages.Target().x, c.expectX) << "release at " << c.releaseX;
        EXPECT_FLOAT_EQ(pages.Target().y, 0.0f);
        Destroy(&pages.GetGameObject());
    }
}

// The strip starts at 0 and has to glide to page 1 by itself, with no drag and no game time.
TEST_F(ControlsPartsTest, ThePagedStripGlidesOnWhileTheGameIsPaused) {
    auto root = GameObject::Create("Strip");
    auto& rect = root->AddComponent<RectTransform>();
    auto& pages = root->AddComponent<Pages>();
    Wake(std::move(root));
    SetTimeScale(0.0f);
    StepSeconds(1.5f);
    // With the game stopped its frame time is zero, and a glide that divided by it would leave a
    // position that isn't a number.
    EXPECT_FALSE(std::isnan(rect.anchoredPosition.x));
    EXPECT_NEAR(rect.anchoredPosition.x, -350.0f, 1.0f) << "it reached page 1 in real time";
    EXPECT_FLOAT_EQ(pages.Target().x, -350.0f);
}

// Adds a strip whose pages are copied from a template as items arrive. Items go in after the
// canvas is woken, and page numbers count from 1.
class PagesLayoutGroupTest : public ControlsPartsTest {
protected:
    // A strip of 600-wide pages with 20 of spacing, nine items a page.
    PagesLayoutGroup& MakeGroup() {
        GameObject& strip = Box(*canvasRoot, "Strip", {600, 800});
        strip.AddComponent<Image>().color = {0, 0, 0, 0};  // what the swipes hit
        auto& layout = strip.AddComponent<HorizontalLayoutGroup>();
        // One page and one gap, 600 + 20, make the 620 that PageWidth() reports and the strip
        // moves by.
        layout.spacing = 20;
        GameObject& pageTemplate = Box(strip, "Page", {600, 800});
        auto& page = pageTemplate.AddComponent<Page>();
        auto& group = strip.AddComponent<PagesLayoutGroup>();
        group.pagePrefab = &page;
        return group;
    }
    // Adds `n` items in order and returns them, so an index into the result is the item's position
    // among those added by this call.
    std::vector<GameObject*> AddItems(PagesLayoutGroup& group, int n) {
        std::vector<GameObject*> items;
        for (int i = 0; i < n; ++i) {
            // Each item starts out under a holder of its own in the scene; AddItem then moves it
            // under the page that takes it.
            GameObject& item =
                Box(Engine::Scenes().ActiveScene().CreateObject("Slot"), "Slot", {100, 100});
            items.push_back(&item);
            group.AddItem(&item);
        }
        return items;
    }
};

TEST_F(PagesLayoutGroupTest, ItemsFillPagesOfNineAndAnItemOpensThePageThatHoldsIt) {
    PagesLayoutGroup& group = MakeGroup();
    Wake(std::move(canvasRoot));
    EXPECT_FLOAT_EQ(group.PageWidth(), 620.0f);
    EXPECT_FALSE(group.pagePrefab->GetGameObject().ActiveSelf()) << "the template is hidden";
    // 19 items fill two pages of nine and open a third for the last one.
    const auto items = AddItems(group, 19);
    ASSERT_EQ(group.PageCount(), 3);
    EXPECT_EQ(group.AllPages()[0]->AllItems.size(), 9u);
    EXPECT_EQ(group.AllPages()[1]->AllItems.size(), 9u);
    EXPECT_EQ(group.AllPages()[2]->AllItems.size(), 1u);
    EXPECT_EQ(items[9]->Parent(), &group.AllPages()[1]->GetGameObject());

    struct Case {
        int position;
        int page;
    };
    // The positions sit on both sides of each page border: 8 ends page 1, 9 starts page 2, 17 ends
    // it and 18 starts page 3.
    for (const Case c : {Case{0, 1}, Case{8, 1}, Case{9, 2}, Case{17, 2}, Case{18, 3}}) {
        // With true the strip jumps: its position is checked below without a frame in between.
        group.SetPageTo(items[static_cast<std::size_t>(c.position)], true);
        EXPECT_FLOAT_EQ(group.Target().x, group.GetXPosBasedOnPage(c.page))
            << "item at " << c.position;
        EXPECT_FLOAT_EQ(RectTransform::Of(group.GetGameObject())->anchoredPosition.x,
                        group.GetXPosBasedOnPage(c.page));
    }
    GameObject& stranger = Engine::Scenes().ActiveScene().CreateObject("Stranger");
    group.SetPageTo(&stranger, true);
    EXPECT_FLOAT_EQ(group.Target().x, group.GetXPosBasedOnPage(3)) << "not an item: no change";

    // Page 0 is held to page 1, so it gives the same -310, half a page width, as asking for page
    // 1.
    group.SetPage(0, false);
    EXPECT_FLOAT_EQ(group.Target().x, -310.0f);
    group.SetPage(1, false);
    EXPECT_FLOAT_EQ(group.Target().x, -310.0f);
}

TEST_F(PagesLayoutGroupTest, TheTesterFillsTheLayoutWithCopiesOfItsSlot) {
    PagesLayoutGroup& group = MakeGroup();
    GameObject& slot = Box(*canvasRoot, "Slot", {100, 100});
    auto& tester = canvasRoot->AddComponent<Tessel::UI::PagesLayout::PageLayoutTester>();
    tester.slotPrefab = &slot;
    tester.pagesLayoutGroup = &group;
    Wake(std::move(canvasRoot));
    EXPECT_FALSE(slot.ActiveSelf()) << "the slot itself is hidden";
    // The copies are made while the canvas wakes: 21 of them, nine, nine and three to a page.
    EXPECT_EQ(group.AllItems().size(), 21u);
    EXPECT_EQ(group.PageCount(), 3);
    EXPECT_EQ(group.AllPages()[2]->AllItems.size(), 3u);
    // The slot is hidden, so its copies have to be switched on to be seen; the last one stands for
    // them here.
    EXPECT_TRUE(group.AllItems()[20]->ActiveInHierarchy());
}

TEST_F(PagesLayoutGroupTest, ASwipeTurnsThePageButOnePageIgnoresDrags) {
    PagesLayoutGroup& group = MakeGroup();
    Wake(std::move(canvasRoot));
    AddItems(group, 5);
    ASSERT_EQ(group.PageCount(), 1);
    // The strip's rectangle starts with page 1 in view: x -250 to 350 on the screen.
    Drag({340, 640}, {20, 640});
    // The same swipe turns the page further down, so it is the page count that holds the strip
    // here.
    EXPECT_FLOAT_EQ(group.Target().x, -310.0f) << "a single page stays";

    // Together with the first five this makes 15 items, so a second page opens.
    AddItems(group, 10);
    ASSERT_EQ(group.PageCount(), 2);
    StepSeconds(1.0f);
    // 320 to the left takes the strip from -310 to -630, which is 1.52 in pages and rounds to page
    // 2, at -930.
    Drag({340, 640}, {20, 640});
    EXPECT_FLOAT_EQ(group.Target().x, group.GetXPosBasedOnPage(2));
    StepSeconds(1.5f);
    // Within one unit, because this checks the glide's arrival and not its exact end.
    EXPECT_NEAR(RectTransform::Of(group.GetGameObject())->anchoredPosition.x,
                group.GetXPosBasedOnPage(2), 1.0f);
}

TEST_F(ControlsPartsTest, AnAnimatedButtonGrowsUnderThePointerAndShrinksBackWhilePaused) {
    GameObject& b = Box(*canvasRoot, "Button", {200, 100});
    b.AddComponent<Image>();
    b.AddComponent<Tessel::UI::ButtonAnimation>();
    Wake(std::move(canvasRoot));
    SetTimeScale(0.0f);
    // Only moves the pointer over the button; no press is needed for it to grow.
    MoveTo(kCentre);
    StepSeconds(0.3f);
    EXPECT_NEAR(b.GetTransform().LocalScale().x, 1.1f, 1e-3f);
    // Well outside the button, which covers x 260 to 460 and y 590 to 690.
    MoveTo({20, 20});
    StepSeconds(0.3f);
    EXPECT_NEAR(b.GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(ControlsPartsTest, TheDebugPanelOpensOnF2OnlyUnderDebugControl) {
    GameObject& holder = Box(*canvasRoot, "Debug", {720, 1280});
    GameObject& panel = Box(holder, "Panel", {100, 100});
    // The component sits on the holder and not on the panel it hides, so it stays active to hear
    // the key while the panel is off.
    holder.AddComponent<Tessel::UI::DebugPanel>().panel = &panel;
    auto& input = Platform::Engine::Input();
    // Down and up get a frame each, so the panel sees the key go down, and the next call counts as
    // a new press.
    auto f2 = [&] {
        input.KeyDown("F2");
        Step();
        input.KeyUp("F2");
        Step();
    };
    // The second flag is debug control. Being static, the flags are put back at the end of the
    // test.
    Tessel::Core::DebugFlags::Set(false, true);
    Wake(std::move(canvasRoot));
    EXPECT_FALSE(panel.ActiveSelf()) << "a player never sees it without asking";
    input.KeyDown("F1");
    Step();
    input.KeyUp("F1");
    Step();
    EXPECT_FALSE(panel.ActiveSelf()) << "only its own key opens it";
    f2();
    EXPECT_TRUE(panel.ActiveSelf());
    Tessel::Core::DebugFlags::Set(false, false);
    Step();
    EXPECT_FALSE(panel.ActiveSelf()) << "debug control off hides it";
    // Pressed without debug control, this must not toggle the open state. The panel was open when
    // control went off, so it shows again once control returns; had the key counted, it would stay
    // hidden.
    f2();
    Tessel::Core::DebugFlags::Set(false, true);
    Step();
    EXPECT_TRUE(panel.ActiveSelf()) << "F2 without debug control changed nothing";
    f2();
    EXPECT_FALSE(panel.ActiveSelf());
    Tessel::Core::DebugFlags::Set(false, false);
}

TEST_F(ControlsPartsTest, ADebugPanelOpenAtStartShowsAtOnceUnderDebugControl) {
    GameObject& holder = Box(*canvasRoot, "Debug", {720, 1280});
    GameObject& panel = Box(holder, "Panel", {100, 100});
    auto& debug = holder.AddComponent<Tessel::UI::DebugPanel>();
    debug.panel = &panel;
    debug.openAtStart = true;
    // Has to come before the wake, as the panel is checked straight after it with no frame
    // stepped.
    Tessel::Core::DebugFlags::Set(false, true);
    Wake(std::move(canvasRoot));
    EXPECT_TRUE(panel.ActiveSelf());
    Tessel::Core::DebugFlags::Set(false, false);
}

}  // namespace
