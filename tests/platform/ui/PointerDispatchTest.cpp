/*
 * Checks which element a screen point hits and which notifications the pointer then delivers, in
 * what order. Small recording components append a line for each call they hear to one log owned by
 * the fixture, and the tests compare that log with the full expected sequence, so a surplus,
 * missing or misplaced call fails. Most tests drive the UI system's pointer directly; one goes
 * through the input and whole engine frames. Destroyed objects and components are gone after the
 * next frame, so tests that destroy something run one before they rely on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

// Writes "<object>:<notification>" for everything it hears.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Borrowed, not owned, and used without a null check: it has to be set before the first
    // notification arrives.
    std::vector<std::string>* log = nullptr;
    // Lets a test change the scene in the middle of a delivery, for instance hide or destroy
    // objects.
    std::function<void(const std::string&)> then;  // runs after each notification

    void Note(const char* what) {
        // The line is built and stored before the callback runs, so the log keeps the right order
        // even when the callback hides or destroys something.
        const std::string line = GetGameObject().Name() + ":" + what;
        log->push_back(line);
        if (then)
            then(what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// Hears only clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    // Must be set after adding the component and before the first click, as it is used unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(PointerEventData&) override {
        log->push_back(GetGameObject().Name() + ":click");
    }
};

// Hears the pointer but takes no drags.
class PressOnly : public Component,
                  public IPointerEnterHandler,
                  public IPointerExitHandler,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(GetGameObject().Name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
};

// Takes drags but no presses, which lets a test tell the element that was pressed from the one
// that takes over the drag. It has no end handler, so the end of a drag leaves no line.
class DragOnly : public Component, public IDragHandler, public IBeginDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(PointerEventData&) override {
        log->push_back(GetGameObject().Name() + ":begin");
    }
    void OnDrag(PointerEventData& e) override {
        log->push_back(GetGameObject().Name() + ":drag");
        // Copied because the event does not outlive the dispatch as far as the handler knows; the
        // test compares it after the release.
        lastPress = e.pressPosition;
    }
    glm::vec2 lastPress{0.0f};
};

class PointerDispatchTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Test");
    // Uses scene, and root below uses canvas, so the order of these declarations matters.
    Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject& root = canvas.GetGameObject();
    std::vector<std::string> log;
    UiSystem& ui = Engine::Ui();

    Canvas& MakeCanvas(const char* name, int order) {
        GameObject& o = scene.CreateObject(name);
        o.AddComponent<RectTransform>();
        auto& c = o.AddComponent<Canvas>();
        c.sortingOrder = order;
        return c;
    }
    // A bottom-left-anchored box with an image, so it is a raycast target.
    GameObject& Box(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size,
                    bool image = true) {
        GameObject& o = parent.AddChild(GameObject::Create(name));
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = size;
        if (image)
            o.AddComponent<Image>();
        return o;
    }
    Recorder& Record(GameObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    // Fetches the canvas list anew for each query, so canvases made or hidden in between count.
    // "-" stands for no hit at all.
    std::string Hit(glm::vec2 p) {
        GameObject* o = HitTest(ui.CanvasesFrontToBack(), p);
        return o ? o->Name() : "-";
    }
    // Needs no move beforehand: a press at a new place first delivers the exits and enters that
    // getting there causes.
    void Tap(glm::vec2 p) {
        ui.Pointer().Press(ui, p);
        ui.Pointer().Release(ui, p);
    }
};

using Log = std::vector<std::string>;

TEST_F(PointerDispatchTest, HitTestFindsTheFrontmostTargetThatTakesThePointer) {
    GameObject& back = Box(root, "back", {0, 0}, {400, 400});
    GameObject& front = Box(root, "front", {100, 100}, {100, 100});  // later sibling: in front
    Box(back, "child", {300, 300}, {50, 50});                        // in front of its parent
    GameObject& glass = Box(root, "glass", {0, 0}, {50, 50});
    // Switched off as a target, the graphic lets the point through, and (10, 10) finds "back"
    // behind it.
    glass.GetComponent<Image>()->raycastTarget = false;
    GameObject& ghost = Box(root, "ghost", {200, 0}, {50, 50});  // invisible, still blocks
    ghost.GetComponent<Image>()->color.a = 0.0f;
    ghost.AddComponent<CanvasGroup>().alpha = 0.0f;
    GameObject& off = Box(root, "off", {0, 200}, {50, 50});
    // The group covers its whole subtree: neither "off" nor offChild can be hit, and (10, 210)
    // reaches "back".
    off.AddComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& offChild = Box(off, "offChild", {0, 0}, {20, 20});
    GameObject& rescued = Box(off, "rescued", {30, 30}, {20, 20});
    auto& again = rescued.AddComponent<CanvasGroup>();
    // Cuts the element off from the group above it, so it can be hit inside a parent that lets
    // everything else through.
    again.ignoreParentGroups = true;
    GameObject& dead = Box(root, "dead", {100, 300}, {50, 50});
    dead.AddComponent<CanvasGroup>().interactable = false;  // hit, but refuses to act
    GameObject& hidden = Box(root, "hidden", {300, 0}, {50, 50});
    hidden.SetActive(false);
    GameObject& turned = Box(root, "turned", {500, 500}, {100, 10});
    turned.GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 10 wide, 100 tall, left of x=500
    // Has no graphic, so (610, 10) finds nothing even though it lies inside the rectangle.
    GameObject& bare = Box(root, "bare", {600, 0}, {50, 50}, false);
    Canvas& top = MakeCanvas("Top", 1);
    // Lies within "bare" but on the canvas with the higher sortingOrder, and is hit at (625, 25).
    Box(top.GetGameObject(), "popup", {620, 20}, {10, 10});
    (void)front, (void)offChild, (void)bare;

    // Two points belong to "turned", whose pivot at (500, 500) stays put. (495, 550) is inside it
    // after the turn, and (550, 505) was inside just before it, so it must now find nothing.
    const struct {
        glm::vec2 at;
        const char* want;
    } cases[] = {
        {{150, 150}, "front"}, {{50, 350}, "back"},  {{320, 320}, "child"},  {{10, 10}, "back"},
        {{210, 10}, "ghost"},  {{10, 210}, "back"},  {{245, 245}, "back"},   {{35, 235}, "rescued"},
        {{120, 320}, "dead"},  {{310, 10}, "back"},  {{495, 550}, "turned"}, {{550, 505}, "-"},
        {{610, 10}, "-"},      {{625, 25}, "popup"}, {{700, 1200}, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hit(c.at), c.want) << c.at.x << "," << c.at.y;
}

// The walk carries its own, cut-down matrices down the tree: it must land exactly where
// the element's corners (the full matrices the dump and the renderer use) say it is, for
// elements turned, scaled, tilted out of the screen's plane and moved since the last layout,
// below parents that are themselves turned and scaled.
TEST_F(PointerDispatchTest, HitTestAgreesWithTheCornersOfTurnedScaledAndTiltedElements) {
    struct Case {
        const char* name;
        glm::vec3 parentTurn, parentScale, turn, scale;
        float z;
        glm::vec2 moved;  // a Transform move not yet taken over by a layout pass
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0, {0, 0}},
        {"turned", {0, 0, 0}, {1, 1, 1}, {0, 0, 35}, {1, 1, 1}, 0, {0, 0}},
        {"scaled", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1.5f, 0.5f, 1}, 0, {0, 0}},
        {"in a turned parent",
         {0, 0, -20},
         {0.8f, 1.3f, 1},
         {0, 0, 50},
         {1.2f, 0.7f, 1},
         0,
         {0, 0}},
        {"tilted, off the plane", {30, 0, 10}, {1, 1, 1}, {0, 40, 15}, {1, 1, 2}, 25, {0, 0}},
        {"moved", {0, 0, 12}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0, {33, -21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent gets no image, so "o" is the one thing in the scene that can be hit, and a
        // miss gives "-".
        GameObject& parent = Box(root, "parent", {360, 640}, {300, 300}, false);
        parent.GetComponent<RectTransform>()->pivot = glm::vec2(0.5f);
        parent.GetTransform().SetLocalEulerAngles(c.parentTurn);
        parent.GetTransform().SetLocalScale(c.parentScale);
        GameObject& o = Box(parent, "o", {40, -30}, {180, 90});
        auto& rect = *o.GetComponent<RectTransform>();
        rect.pivot = {0.3f, 0.6f};
        // Runs a layout pass while "o" is still untouched. Its turn, scale and move come
        // afterwards, so the hit test has to cope with changes that no pass has seen.
        engine.Frame(1.0f / 60.0f);
        o.GetTransform().SetLocalEulerAngles(c.turn);
        o.GetTransform().SetLocalScale(c.scale);
        // Starts from the position the layout has just written and adds the move to it; setting
        // the move alone would throw the layout's place away.
        glm::vec3 p = o.GetTransform().LocalPosition();
        o.GetTransform().SetLocalPosition({p.x + c.moved.x, p.y + c.moved.y, c.z});

        const auto corners = rect.Corners();
        ASSERT_TRUE(corners);
        // Inside the quad the corners span (convex, listed around it in order).
        auto inside = [&](glm::vec2 q) {
            float sign = 0.0f;
            for (int i = 0; i < 4; ++i) {
                // Dropping z projects the corners straight onto the screen, so a tilted element
                // becomes a narrower quad, still convex.
                const glm::vec2 a((*corners)[i]), b((*corners)[(i + 1) % 4]);
                // The sign tells which side of the edge from a to b the point is on. Inside a
                // convex quad it is the same for all four edges, in whichever direction the
                // corners run.
                const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                // The product is the distance to the line times the edge's length. The line runs
                // on past the corners, so some points outside the quad but in line with an edge
                // are left out too.
                if (std::abs(cross) < 1e-2f)
                    return -1;  // on an edge: either answer will do
                if (sign != 0.0f && (cross > 0) != (sign > 0))
                    return 0;
                sign = cross;
            }
            return 1;
        };
        int hits = 0, misses = 0;
        // The grid is centred on the parent's pivot at (360, 640), with 98 points each way. The
        // odd fraction keeps it off the whole-number edges of the plain case.
        for (float y = 300.37f; y < 980.0f; y += 7.0f) {
            for (float x = 20.37f; x < 700.0f; x += 7.0f) {
                const int want = inside({x, y});
                if (want < 0)
                    continue;
                const bool hit = Hit({x, y}) == "o";
                ASSERT_EQ(hit, want == 1) << x << "," << y;
                (hit ? hits : misses)++;
            }
        }
        // Makes sure the grid saw both answers. The plain element of 180 x 90 covers about 330
        // points at a spacing of 7.
        EXPECT_GT(hits, 50);
        EXPECT_GT(misses, 50);
        Destroy(&parent);
        // The destroy takes effect with the frame. Without it the old "o" would still be there in
        // the next case and answer under the same name.
        engine.Frame(1.0f / 60.0f);
    }
}

TEST_F(PointerDispatchTest, HitTestSeesGraphicsAndGroupsThatComeGoAndSwitchLater) {
    GameObject& o = Box(root, "late", {0, 0}, {100, 100}, false);
    EXPECT_EQ(Hit({50, 50}), "-");
    auto& image = o.AddComponent<Image>();
    // No frame or layout pass runs between these changes and the hits, so each one has to be seen
    // at once.
    EXPECT_EQ(Hit({50, 50}), "late");
    image.SetEnabled(false);
    EXPECT_EQ(Hit({50, 50}), "-");
    image.SetEnabled(true);
    auto& group = o.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(Hit({50, 50}), "-");
    // A disabled group no longer counts, although its blocksRaycasts is still false.
    group.SetEnabled(false);
    EXPECT_EQ(Hit({50, 50}), "late");
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(Hit({50, 50}), "late") << "reactivated with what it had";

    // The image before its rectangle.
    GameObject& first = root.AddChild(GameObject::Create("imageFirst"));
    // Adding the graphic while there is no rectangle yet must not keep it from being found once
    // the rectangle arrives. The size stays at its default, which has to reach (250, 50) from the
    // corner at (200, 0).
    first.AddComponent<Image>();
    auto& r = first.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = {200, 0};
    EXPECT_EQ(Hit({250, 50}), "imageFirst");

    Destroy(&image);
    // Destroy is carried out by the frame; the hit is checked after it.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Hit({50, 50}), "-");
}

TEST_F(PointerDispatchTest, ATapDeliversEnterDownUpClickAndLeavingDeliversExit) {
    GameObject& panel = Box(root, "panel", {0, 0}, {400, 400});
    GameObject& button = Box(panel, "button", {100, 100}, {100, 100});
    Record(panel);
    Record(button);
    ui.Pointer().Move(ui, {150, 150});
    // Enter goes to the hit element and its ancestors, innermost first.
    EXPECT_EQ(log, (Log{"button:enter", "panel:enter"}));
    log.clear();
    // The pointer is already over the button, so no enter comes before the down.
    Tap({150, 150});
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}))
        << "the nearest taker stops the press; the panel hears nothing";
    log.clear();
    ui.Pointer().Move(ui, {50, 50});
    EXPECT_EQ(log, (Log{"button:exit"})) << "the panel stays entered";
    log.clear();
    ui.Pointer().Move(ui, {600, 600});
    EXPECT_EQ(log, (Log{"panel:exit"}));
}

TEST_F(PointerDispatchTest, APressCapturesThePointerAndAClickNeedsTheSameElement) {
    GameObject& a = Box(root, "a", {0, 0}, {100, 100});
    GameObject& b = Box(root, "b", {200, 0}, {100, 100});
    Record(a);
    Record(b);
    ui.Pointer().Press(ui, {50, 50});
    ui.Pointer().Move(ui, {250, 50});
    ui.Pointer().Release(ui, {250, 50});
    // One move crosses from a to b and passes the drag threshold, so exit and enter come first,
    // then begin and the first drag together. On release, up comes before end.
    EXPECT_EQ(log,
              (Log{"a:enter", "a:down", "a:exit", "b:enter", "a:begin", "a:drag", "a:up", "a:end"}))
        << "drags and the release go to the pressed element; no click over another";

    // A child graphic without handlers bubbles to the object that takes clicks.
    log.clear();
    auto& clicker = Box(root, "clicker", {400, 0}, {100, 100}).AddComponent<ClickOnly>();
    clicker.log = &log;
    Box(clicker.GetGameObject(), "label", {10, 10}, {80, 20});
    // Both taps land on the label, which covers x from 410 to 490 and y from 10 to 30, so both
    // clicks have to travel up to its parent.
    Tap({450, 20});
    Tap({420, 15});
    // The exit of b comes from the first press, as the pointer was left over b by the release
    // before.
    EXPECT_EQ(log, (Log{"b:exit", "clicker:click", "clicker:click"}));
}

TEST_F(PointerDispatchTest, ADragStartsPastTheThresholdAndTakesThePressFromAChild) {
    GameObject& strip = Box(root, "strip", {0, 0}, {700, 300});
    auto& drag = strip.AddComponent<DragOnly>();
    drag.log = &log;
    Box(strip, "slot", {100, 100}, {100, 100}).AddComponent<PressOnly>().log = &log;
    ui.Pointer().Press(ui, {150, 150});
    // One pixel short of the threshold, wherever that is set; the moves below are 20 and 40 from
    // the press.
    ui.Pointer().Move(ui, {150 + kDragThreshold - 1, 150});
    EXPECT_EQ(log, (Log{"slot:enter", "slot:down"})) << "below the threshold: still a press";
    ui.Pointer().Move(ui, {170, 150});
    ui.Pointer().Move(ui, {190, 150});
    // The release is back over the slot, where the press began, and still gives no click: once a
    // parent takes the drag, the press is over.
    ui.Pointer().Release(ui, {150, 150});
    EXPECT_EQ(
        log, (Log{"slot:enter", "slot:down", "strip:begin", "slot:up", "strip:drag", "strip:drag"}))
        << "the strip takes the drag: the slot is let go and never clicked";
    // The event keeps the place of the press through the whole drag, not the latest pointer
    // position.
    EXPECT_EQ(drag.lastPress, glm::vec2(150, 150));

    // Dragging the slot's own handler past the threshold keeps its click (same element).
    log.clear();
    GameObject& knob = Box(root, "knob", {0, 400}, {100, 100});
    Record(knob);
    ui.Pointer().Press(ui, {10, 410});
    ui.Pointer().Move(ui, {40, 410});
    ui.Pointer().Release(ui, {40, 410});
    // The knob handles both press and drag, so nothing takes the press away, and the click comes
    // between up and end. The strip hears nothing, as the knob lies above it.
    EXPECT_EQ(log, (Log{"slot:exit", "knob:enter", "knob:down", "knob:begin", "knob:drag",
                        "knob:up", "knob:click", "knob:end"}));
}

TEST_F(PointerDispatchTest, HandlersThatHideOrDestroyDuringANotificationBreakNothing) {
    GameObject& panel = Box(root, "panel", {0, 0}, {400, 400});
    GameObject& button = Box(panel, "button", {0, 0}, {100, 100});
    Recorder& first = Record(button);
    // A second recorder on the same object writes the same name, so a doubled line shows that both
    // heard the call.
    Recorder& second = Record(button);
    Record(panel);
    first.then = [&](const std::string& what) {
        if (what == "down")
            Destroy(&second);  // still in memory this frame, but gone for notifications
        if (what == "click")
            panel.SetActive(false);
    };
    ui.Pointer().Move(ui, {50, 50});
    Tap({50, 50});
    // Each has heard the enter. The first destroys the second while handling the down, so down, up
    // and click appear once. The panel hears the enter but not the press, which the button takes.
    EXPECT_EQ(log, (Log{"button:enter", "button:enter", "panel:enter", "button:down", "button:up",
                        "button:click"}));
    log.clear();
    ui.Pointer().Move(ui, {60, 60});
    EXPECT_TRUE(log.empty()) << "hidden objects hear no exit";
    // Stops the callback, whose references point at a component about to be destroyed and whose
    // click branch would hide the panel again.
    first.then = nullptr;
    engine.Frame(1.0f / 60);  // the destroy happens; nothing keeps a dangling pointer
    panel.SetActive(true);
    // Moves away first, so that coming back counts as a fresh enter. Leaving adds no line, since
    // hiding the panel had already ended the hover.
    ui.Pointer().Move(ui, {500, 500});
    ui.Pointer().Move(ui, {50, 50});
    // One line for the button now: the second recorder is gone for good.
    EXPECT_EQ(log, (Log{"button:enter", "panel:enter"}));

    // Destroying the pressed element before its release.
    log.clear();
    ui.Pointer().Press(ui, {50, 50});
    Destroy(&button);
    // Carries out the destroy between press and release, so the pointer must have let go of the
    // pressed element by itself. The release then finds nobody: no up and no click.
    engine.Frame(1.0f / 60);
    ui.Pointer().Release(ui, {50, 50});
    EXPECT_EQ(log, (Log{"button:down"}));
}

TEST_F(PointerDispatchTest, TheEngineDispatchesTheInputEachFrame) {
    Record(Box(root, "button", {100, 100}, {100, 100}));
    Input& input = Engine::Input();
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(log.empty()) << "a pointer never seen is nowhere";
    input.PointerPress({150, 150});
    input.PointerRelease({150, 150});  // a tap within one frame
    engine.Frame(1.0f / 60);
    // Both events were given before the frame and reach the button in order, so a tap shorter than
    // a frame is not lost.
    EXPECT_EQ(log, (Log{"button:enter", "button:down", "button:up", "button:click"}));
    log.clear();
    input.PointerPress({150, 150});
    engine.Frame(1.0f / 60);
    input.PointerRelease({150, 150});
    input.PointerPress({150, 150});  // let go and pressed again in one frame
    engine.Frame(1.0f / 60);
    // The first down belongs to the frame before. The next one delivers the release with its click
    // and then the new press, leaving the button held.
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click", "button:down"}));

    // Window size changes reach the layout: at twice the size the button is elsewhere.
    log.clear();
    input.PointerRelease({150, 150});
    Engine::Get().Services().Get<Screen>().SetSize({1440, 2560});
    engine.Frame(1.0f / 60);
    // The scale is now 2, so the button covers 200 to 400 and no longer lies under (150, 150). It
    // gets its up because it was pressed, but no click, as the pointer is over something else.
    EXPECT_EQ(log, (Log{"button:exit", "button:up"})) << "the move is seen before the release";
}

TEST_F(PointerDispatchTest, HitTestableMeansATapAtTheCentreWouldReachIt) {
    GameObject& button = Box(root, "button", {0, 0}, {100, 100});
    button.AddComponent<Button>();
    // Covers the button's centre at (50, 50), so the hit there is the label and not the button
    // itself.
    Box(button, "label", {10, 40}, {80, 20});
    auto& rect = *button.GetComponent<RectTransform>();
    EXPECT_TRUE(IsHitTestable(ui, rect)) << "its own label counts as reaching it";
    // Added last, so it lies in front of the button and takes the tap at its centre.
    GameObject& cover = Box(root, "cover", {0, 0}, {720, 1280});
    EXPECT_FALSE(IsHitTestable(ui, rect)) << "behind a blocking panel";
    cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // The cover is still drawn in front but no longer takes the pointer, so the tap goes through
    // to the button.
    EXPECT_TRUE(IsHitTestable(ui, rect));
    root.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(IsHitTestable(ui, rect)) << "in a non-interactable group";
    // The group is switched back on first, so the last check depends on the button's own switch
    // alone.
    root.GetComponent<CanvasGroup>()->interactable = true;
    button.GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(IsHitTestable(ui, rect));
}

}  // namespace
