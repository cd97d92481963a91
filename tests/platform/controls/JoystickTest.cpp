// The joystick and the aim button, fed as a run feeds them: pointer, keys and input
// scripts delivered before each frame of a headless engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/controls/Joystick.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

// Presses and releases last one frame: they are read as gameplay reads them, in Update.
class AimProbe : public Component {
public:
    struct State {
        bool held, pressed, released;
        bool operator==(const State&) const = default;
    };
    // Must be set before the first frame, since Update uses it without a null check.
    AimButton* button = nullptr;
    // Gains one entry per Update, so the last entry describes the frame that has just run.
    std::vector<State> seen;
    void Update() override {
        seen.push_back({button->Held(), button->Pressed(), button->Released()});
    }
};

// Puts one joystick and one aim button into a fresh scene. The members are initialised in
// declaration order and depend on it: the engine first, then its scene and input, then the
// controls created in that scene.
class JoystickTest : public ::testing::Test {
protected:
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // Plays `text` as a script, running `frames` frames; `check` sees each frame after it ran.
    template <typename Check>
    void Play(const char* text, long frames, Check check) {
        std::string error;
        auto script = InputScript::Parse(text, "test.input", error);
        // A script that does not parse ends Play here, but not the test that called it.
        ASSERT_TRUE(script) << error;
        InputTarget target{input, engine.Services().Get<AppServices>()};
        for (long f = 0; f < frames; ++f) {
            // Events go in before the frame runs, so a script line numbered 3 already shows in the
            // check for frame 3. Frames count from 0.
            script->DeliverFrame(f, target);
            Frame();
            check(f);
        }
    }

    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");
    Input& input = engine.Services().Get<Input>();
    Joystick& stick = scene.CreateObject("Joystick").AddComponent<Joystick>();
    AimButton& aim = scene.CreateObject("Aim").AddComponent<AimButton>();
};

TEST_F(JoystickTest, KeysDeflectTheJoystick) {
    // Opposite keys cancel, and two keys for the same direction count once. A, LeftArrow and S
    // give (-1, -1), scaled to length 1, or about -0.707 on each axis; counting left twice would
    // give about (-0.894, -0.447).
    const struct {
        std::vector<const char*> keys;
        glm::vec2 expected;
    } cases[] = {
        {{}, {0, 0}},
        {{"W"}, {0, 1}},
        {{"DownArrow"}, {0, -1}},
        {{"A"}, {-1, 0}},
        {{"RightArrow"}, {1, 0}},
        {{"W", "D"}, {std::sqrt(0.5f), std::sqrt(0.5f)}},  // no faster on the diagonal
        {{"A", "D"}, {0, 0}},
        {{"A", "LeftArrow", "S"}, {-std::sqrt(0.5f), -std::sqrt(0.5f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.empty() ? "none" : c.keys[0]);
        for (auto* k : c.keys)
            input.KeyDown(k);
        Frame();
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-5f);
        // Lets go of the keys so that none carries over into the next case, and the frame after it
        // shows the stick returning to the centre.
        input.ReleaseAll();
        Frame();
        EXPECT_EQ(stick.Direction(), glm::vec2(0));
    }
    stick.keyboard = false;
    input.KeyDown("W");
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0));
}

TEST_F(JoystickTest, ADragInsideTheAreaDeflectsItFromWhereTheFingerWentDown) {
    // The area is given in fractions of the screen. Its top edge lies at 0.5 * 1280 = 640, so the
    // press at y 900 misses it and the one at y 300 hits.
    stick.area = {0, 0, 1, 0.5f};  // the lower half of 720x1280
    // The drag distance in pixels that gives full deflection: 50 pixels to the right of the origin
    // read as 0.5.
    stick.radius = 100.0f;
    input.PointerPress({300, 900});  // upper half: not the joystick's
    Frame();
    input.PointerMove({400, 900});
    Frame();
    EXPECT_FALSE(stick.IsDragging());
    EXPECT_EQ(stick.Direction(), glm::vec2(0));
    input.PointerRelease({400, 900});
    Frame();

    input.PointerPress({300, 300});
    Frame();
    EXPECT_TRUE(stick.IsDragging());
    EXPECT_EQ(stick.DragOrigin(), glm::vec2(300, 300));
    // The press only sets the origin, so there is no deflection until the pointer moves away from
    // it.
    EXPECT_EQ(stick.Direction(), glm::vec2(0));
    input.PointerMove({350, 300});
    Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
    // Dragged out of the area and past the radius: still steering, at full deflection.
    input.PointerMove({300, 1000});
    Frame();
    // The pointer is 700 pixels above the origin, seven times the radius, yet the deflection stops
    // at 1.
    EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(stick.Direction()), 1.0f, 1e-5f);
    input.PointerRelease({300, 1000});
    Frame();
    EXPECT_FALSE(stick.IsDragging());
    EXPECT_EQ(stick.Direction(), glm::vec2(0));
}

TEST_F(JoystickTest, ScriptedDeflectionHoldsUntilTheNextJoystickEvent) {
    const char* script =
        "1 joystick 0.5 -1\n"
        "3 key-down A\n"  // the script wins over the keys while it holds
        "4 joystick 2 0\n"
        "5 joystick 0 0\n"  // released: the held key steers again
        "6 key-up A\n";
    // One entry per frame from 0. A scripted (0.5, -1) comes back unchanged although it is longer
    // than 1, while the 2 in frame 4 is cut to 1. In frame 5 the zero event ends the script's
    // hold, and A, down since frame 3, steers left until it is released in frame 6.
    const glm::vec2 expected[] = {{0, 0}, {0.5f, -1}, {0.5f, -1}, {0.5f, -1},
                                  {1, 0}, {-1, 0},    {0, 0}};
    Play(script, 7, [&](long f) { EXPECT_EQ(stick.Direction(), expected[f]) << "frame " << f; });
}

TEST_F(JoystickTest, TheAimButtonAnswersToSpaceToTheScriptAndToItsArea) {
    // The left edge lies at 0.7 * 720 = 504 pixels, so a pointer at x 700 hits the button and one
    // at x 100 does not.
    aim.area = {0.7f, 0, 1, 0.2f};
    const char* script =
        "1 aim-down\n"
        "3 aim-up\n"
        "5 key-down Space\n"
        "6 key-up Space\n"
        "8 pointer-down 700 100\n"
        "9 pointer-up 700 100\n"
        "10 pointer-down 100 100\n";  // outside its area
    auto& probe = scene.CreateObject("Probe").AddComponent<AimProbe>();
    probe.button = &aim;
    using State = AimProbe::State;
    // The columns are held, pressed and released. Script, key and pointer give the same pattern:
    // held and pressed in the frame of the press, released alone in the frame of the release.
    // Frame 2 shows a continued hold, with pressed already false again.
    const State expected[] = {{false, false, false}, {true, true, false},   {true, false, false},
                              {false, false, true},  {false, false, false}, {true, true, false},
                              {false, false, true},  {false, false, false}, {true, true, false},
                              {false, false, true},  {false, false, false}};
    Play(script, 11, [&](long f) {
        // The probe must have updated exactly once per frame, or its last entry would not belong
        // to frame f.
        ASSERT_EQ(probe.seen.size(), static_cast<std::size_t>(f + 1));
        const State& s = probe.seen.back();
        EXPECT_EQ(s.held, expected[f].held) << "frame " << f;
        EXPECT_EQ(s.pressed, expected[f].pressed) << "frame " << f;
        EXPECT_EQ(s.released, expected[f].released) << "frame " << f;
    });
}

// A menu over the controls takes its own presses: a drag on its slider or a tap on its
// button neither steers nor aims (nor, through them, starts the game).
TEST_F(JoystickTest, PressesOnTheInterfaceInFrontReachNeitherControl) {
    stick.area = {0, 0, 1, 0.5f};
    // Overlaps the joystick's area in the lower right of the screen, so a single press there can
    // reach both controls and one flag can describe what both should do.
    aim.area = {0.5f, 0, 1, 0.5f};
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& button = canvas.AddChild(GameObject::Create("Button"));
    auto& r = button.AddComponent<RectTransform>();
    // With anchors and pivot at zero, the position below is the button's lower left corner. It
    // spans 400 to 600 across and 100 to 300 up, so x 500 is on it and x 650 is beside it.
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = {400, 100};
    r.sizeDelta = {200, 200};
    auto& image = button.AddComponent<Image>();
    auto& probe = scene.CreateObject("Probe").AddComponent<AimProbe>();
    probe.button = &aim;
    Frame();

    struct Case {
        glm::vec2 at;
        bool raycastTarget, interfaceTakes;
    };
    // The second case presses the same spot as the first with the image no longer a raycast
    // target, so the press goes through to the controls.
    for (const Case c : {Case{{500, 200}, true, true}, Case{{500, 200}, false, false},
                         Case{{650, 200}, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.at.x << "," << c.at.y << " target " << c.raycastTarget);
        image.raycastTarget = c.raycastTarget;
        input.PointerPress(c.at);
        Frame();
        // Read straight after the frame of the press, because pressed is true for that one frame
        // only.
        EXPECT_EQ(probe.seen.back().pressed, !c.interfaceTakes);
        EXPECT_EQ(stick.IsDragging(), !c.interfaceTakes);
        input.PointerMove(c.at + glm::vec2(60, 0));
        Frame();
        // The move is 60 pixels, which exceeds 0.4 for a joystick radius below 150.
        EXPECT_EQ(stick.Horizontal() > 0.4f, !c.interfaceTakes);
        // Ends the drag so that the next case starts with no pointer down.
        input.PointerRelease(c.at + glm::vec2(60, 0));
        Frame();
        EXPECT_FALSE(stick.IsDragging());
    }
}

TEST_F(JoystickTest, AJoystickSwitchedOffReadsNoDeflection) {
    input.KeyDown("D");
    Frame();
    EXPECT_EQ(stick.Horizontal(), 1.0f);
    stick.SetEnabled(false);
    // No frame runs between switching and reading, so the change must show at once. D stays down
    // throughout, which is why the full deflection is back as soon as the stick is enabled again.
    EXPECT_EQ(stick.Direction(), glm::vec2(0));
    stick.SetEnabled(true);
    EXPECT_EQ(stick.Horizontal(), 1.0f);
}

}  // namespace
