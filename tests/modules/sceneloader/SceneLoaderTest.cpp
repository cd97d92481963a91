/*
 * Drives the scene loader's overlay transition frame by frame and checks what hides the screen,
 * when the scene is swapped and when input is let through again. The fixture registers two scenes
 * built in code: Splash carries the framework objects, which outlive it, and Game carries a marker
 * that counts its own wakings. Boot loads Splash and then Game, so a test starts with one level
 * woken, and a transition that loads Game again brings the count to two. Timing rests on a
 * 30-frame cover followed by a 30-frame uncover, and the Step counts are chosen to land inside or
 * just past these.
 */
#include <memory>

#include "core/CoreTestSupport.h"
#include "core/TesselTimeManager.h"
#include "modules/sceneloader/FadeAnimations.h"
#include "modules/sceneloader/SceneLoader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace Tessel::Core;
using namespace Tessel::Modules::SceneLoaderSystem;

namespace {

// Read by Framework while it builds the loader. fadeIn attaches the animation that covers the
// screen and fadeOut the one that uncovers it; useCustomFadeAnimation sways the choice of cover
// alone, as the fade cases below show.
struct LoaderOptions {
    bool useCustomFadeAnimation = true;
    bool fadeIn = false;
    bool fadeOut = false;
};

// Tells instances of the level scene apart across reloads: each one that wakes counts
// itself on the test that built it.
class LevelMarker : public Platform::Component {
public:
    int* created = nullptr;
    // The pointer is dereferenced unchecked, so the scene builder has to set it before the object
    // enters the scene and wakes.
    void Awake() override { ++*created; }
};

class SceneLoaderTest : public CoreTest::EngineTest {
protected:
    void SetUp() override {
        scenes.Add("Splash", [this](auto& roots) { roots.push_back(Framework()); });
        scenes.Add("Game", [this](auto& roots) {
            auto o = Platform::GameObject::Create("Level");
            o->AddComponent<LevelMarker>().created = &levelsCreated;
            roots.push_back(std::move(o));
        });
        Platform::Engine::Scenes().SetSource(&scenes);
    }

    // Builds the tree that Splash hands over. The components are wired to each other while the
    // tree is still detached, so the references are in place when the objects wake.
    std::unique_ptr<Platform::GameObject> Framework() {
        auto root = CoreTest::MakeRoot();
        root->AddChild(Platform::GameObject::Create("Time")).AddComponent<TesselTimeManager>();
        auto& obj = root->AddChild(Platform::GameObject::Create("SceneLoader"));
        auto& overlay = obj.AddChild(Platform::GameObject::Create("Overlay"));
        auto& group = overlay.AddComponent<Platform::CanvasGroup>();  // opaque and blocking as data
        auto& circle = overlay.AddChild(Platform::GameObject::Create("Circle"))
                           .AddComponent<Platform::RectTransform>();
        auto& loader = obj.AddComponent<SceneLoader>();
        loader.canvasGroup = &group;
        loader.useCustomFadeAnimation = options.useCustomFadeAnimation;
        if (options.fadeIn) {
            auto& a = obj.AddComponent<FadeInAnimation>();
            a.canvasGroup = &group;
            a.circle = &circle;
        }
        if (options.fadeOut) {
            auto& a = obj.AddComponent<FadeOutAnimation>();
            a.canvasGroup = &group;
            a.circle = &circle;
        }
        return root;
    }

    // The options are stored before the first load because the Splash builder reads them through
    // Framework during LoadScene. The returned loader came with Splash and is still the live
    // instance after Game has replaced it.
    SceneLoader& Boot(LoaderOptions o = {}) {
        options = o;
        EXPECT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
        EXPECT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));
        return *SceneLoader::Instance();
    }
    Platform::CanvasGroup& Overlay() { return *SceneLoader::Instance()->canvasGroup; }
    // The path is searched from the loader's own object, so it depends on the names and nesting
    // that Framework gives the overlay and its circle.
    float CircleScale() {
        return SceneLoader::Instance()
            ->GetGameObject()
            .Find("Overlay/Circle")
            ->GetTransform()
            .LocalScale()
            .x;
    }

    LoaderOptions options;
    CoreTest::CodeScenes scenes;
    int levelsCreated = 0;  // level scenes woken in this test
};

TEST_F(SceneLoaderTest, SetUpHidesTheOverlayAndLetsInputThrough) {
    auto& loader = Boot();
    EXPECT_EQ(SceneLoader::Instance(), &loader);
    // The group was built opaque and blocking, so these values can only come from the loader's own
    // set-up.
    EXPECT_EQ(Overlay().alpha, 0.0f);
    EXPECT_FALSE(Overlay().interactable);
    EXPECT_FALSE(Overlay().blocksRaycasts);
    EXPECT_FALSE(loader.InTransition());
}

TEST_F(SceneLoaderTest, DebugReloadWhilePausedCoversAndUncoversInRealTime) {
    Boot();
    // With game time stopped, a tween that ran on scaled time would never advance; the overlay has
    // to follow real time.
    TesselTimeManager::Instance()->SetTimeScale(0.0f);
    CoreTest::ActionRecorder actions;
    GameActionEvent::AddListener(&actions);

    Press("LeftShift");
    Press("R");
    // This is frame 1, which sees both keys and starts the transition; the loop below therefore
    // counts from 2.
    Step();
    EXPECT_EQ(actions.actions, std::vector<GameAction>{GameAction::ReloadCurrentScene});
    EXPECT_TRUE(Overlay().interactable);
    EXPECT_TRUE(Overlay().blocksRaycasts);

    // Frame by frame: when the cover is complete, when the level came back, when the
    // overlay let go again.
    int covered = -1, reloaded = -1, released = -1;
    // A moment that never comes leaves its variable at -1, which fails the range checks below, and
    // the bound of 90 keeps a stuck transition from looping forever.
    for (int frame = 2; frame <= 90 && released < 0; ++frame) {
        Step();
        if (covered < 0 && Overlay().alpha == 1.0f)
            covered = frame;
        if (reloaded < 0 && levelsCreated == 2)
            reloaded = frame;
        // Release counts only after a full cover, so an overlay that stopped blocking too early is
        // not taken for the end.
        if (covered > 0 && !Overlay().blocksRaycasts)
            released = frame;
    }
    // 0.5 s at 60 frames a second is 30 frames; each wait ends a frame after its tween.
    EXPECT_GE(covered, 30);
    EXPECT_LE(covered, 31);
    EXPECT_GT(reloaded, covered);
    // Two tweens of 30 frames give 60, and up to three more frames are allowed for the waits and
    // the load between them.
    EXPECT_GE(released, 60);
    EXPECT_LE(released, 63);
    EXPECT_EQ(Overlay().alpha, 0.0f);
    EXPECT_FALSE(Overlay().interactable);
    // The transition ran to its end without touching the pause.
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 0.0f);
    EXPECT_EQ(levelsCreated, 2);
    // The recorder is a local, so it is taken off the listeners before it goes out of scope.
    GameActionEvent::RemoveListener(&actions);
}

// One order of key presses with the debug switch on or off, and whether a reload should start.
struct ReloadKeyCase {
    const char* name;
    bool debugControl;
    bool shiftFirst;
    bool reloads;
};

class SceneLoaderKeyTest : public SceneLoaderTest,
                           public ::testing::WithParamInterface<ReloadKeyCase> {};

TEST_P(SceneLoaderKeyTest, ReloadNeedsDebugControlAndRGoingDownUnderShift) {
    const ReloadKeyCase& c = GetParam();
    Platform::Engine::Scenes().SetSource(&scenes);
    // Drops the scenes from SetUp so that Splash can be registered again with the debug switch set
    // before the manager wakes. The loader source keeps pointing at the same object, whose
    // contents alone are replaced. Game is not registered: the test looks no further than the
    // start of the transition.
    scenes = {};
    scenes.Add("Splash", [&](auto& roots) {
        auto root = Framework();
        root->GetComponent<TesselManager>()->debugControl = c.debugControl;
        roots.push_back(std::move(root));
    });
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));

    // The keys go down one frame apart, so the order matters: when R is already held as Shift
    // arrives, R is no longer going down and nothing starts.
    Press(c.shiftFirst ? "LeftShift" : "R");
    Step();
    Press(c.shiftFirst ? "R" : "LeftShift");
    Step();
    EXPECT_EQ(SceneLoader::Instance()->InTransition(), c.reloads);
}

INSTANTIATE_TEST_SUITE_P(Keys, SceneLoaderKeyTest,
                         ::testing::Values(ReloadKeyCase{"ShiftThenR", true, true, true},
                                           ReloadKeyCase{"RThenShift", true, false, false},
                                           ReloadKeyCase{"NoDebugControl", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which animation covers and which uncovers, seen half-way through each.
enum class Look { Alpha, Circle };
// The cover and uncover expected for one set of loader options.
struct FadeCase {
    const char* name;
    LoaderOptions options;
    Look cover;
    Look uncover;
};

class SceneLoaderFadeTest : public SceneLoaderTest,
                            public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SceneLoaderFadeTest, PicksTheCoverAndTheUncover) {
    const FadeCase& c = GetParam();
    auto& loader = Boot(c.options);
    loader.LoadScene("Game");
    // Frame 15 of the 30-frame cover.
    Step(15);
    if (c.cover == Look::Circle) {
        // A circle cover makes the overlay opaque from the start and hides the screen by growing
        // the circle from 0 to 50, whereas an alpha cover leaves the circle at its default scale
        // of 1.
        EXPECT_EQ(Overlay().alpha, 1.0f);
        EXPECT_GT(CircleScale(), 0.0f);
        EXPECT_LT(CircleScale(), 50.0f);
    } else {
        EXPECT_GT(Overlay().alpha, 0.0f);
        EXPECT_LT(Overlay().alpha, 1.0f);
        EXPECT_EQ(CircleScale(), 1.0f);  // untouched
    }
    Step(15);  // the cover's last frame
    EXPECT_EQ(Overlay().alpha, 1.0f);
    if (c.cover == Look::Circle) {
        EXPECT_EQ(CircleScale(), 50.0f);
    }
    // 46 frames in all, about half-way through the uncover, which starts shortly after frame 30.
    Step(16);
    if (c.uncover == Look::Circle) {
        EXPECT_EQ(Overlay().alpha, 1.0f);
        EXPECT_GT(CircleScale(), 0.0f);
        EXPECT_LT(CircleScale(), 50.0f);
    } else {
        EXPECT_GT(Overlay().alpha, 0.0f);
        EXPECT_LT(Overlay().alpha, 1.0f);
    }
    // 66 frames in all, past the latest release at 63 that the reload test allows.
    Step(20);
    EXPECT_FALSE(loader.InTransition());
    EXPECT_FALSE(Overlay().blocksRaycasts);
    EXPECT_EQ(levelsCreated, 2);
    if (c.uncover == Look::Circle) {
        EXPECT_EQ(CircleScale(), 0.0f);
    }
    if (c.uncover == Look::Alpha) {
        EXPECT_EQ(Overlay().alpha, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Combos, SceneLoaderFadeTest,
    ::testing::Values(FadeCase{"CustomBoth", {true, true, true}, Look::Circle, Look::Circle},
                      FadeCase{
                          "CustomOffBothPresent", {false, true, true}, Look::Alpha, Look::Circle},
                      FadeCase{"NoCustom", {true, false, false}, Look::Alpha, Look::Alpha},
                      FadeCase{"OnlyFadeOut", {true, false, true}, Look::Alpha, Look::Circle},
                      FadeCase{"OnlyFadeIn", {true, true, false}, Look::Circle, Look::Alpha}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, ANewRequestAbandonsTheRunningTransitionAndItsCallback) {
    auto& loader = Boot();
    int first = 0, second = 0;
    loader.LoadScene("Game", [&] { ++first; });
    // Ten frames leave the first request inside its cover, before it has loaded anything.
    Step(10);
    loader.ReloadCurrentScene([&] { ++second; });
    // The takeover must not open a gap in which input reaches the level.
    EXPECT_TRUE(Overlay().blocksRaycasts);
    // Long enough for a whole fresh transition, so a surviving first callback would have had time
    // to run.
    Step(80);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(loader.InTransition());
    EXPECT_FALSE(Overlay().blocksRaycasts);
    EXPECT_EQ(levelsCreated, 2);  // only the second transition loaded
}

TEST_F(SceneLoaderTest, LoadByBuildIndexRunsTheCallbackOnceAtTheEnd) {
    auto& loader = Boot();
    int calls = 0;
    // Counting from zero, Game is index 1 because it was added after Splash. The check inside the
    // callback shows that input is already released when it runs.
    loader.LoadScene(1, [&] {
        ++calls;
        EXPECT_FALSE(Overlay().blocksRaycasts);
    });
    // Frame 40 is past the cover but inside the uncover, so a callback fired right after the load
    // would be caught here.
    Step(40);
    EXPECT_EQ(calls, 0);
    Step(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Platform::Engine::Scenes().ActiveScene().Name(), "Game");
}

}  // namespace
