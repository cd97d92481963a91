// When the developer overlay shows and what input it keeps from the game.
#include "platform/devoverlay/OverlayToggle.h"

#include <gtest/gtest.h>

#include "platform/devoverlay/FrameHistory.h"

using namespace Platform;

namespace {

// Drives the toggle frame by frame from a table of inputs, checking that F1 flips the overlay only
// while debug control is on.
TEST(OverlayToggle, F1TogglesItOnlyWhileDebugControlIsOn) {
    struct Step {
        bool debugControl;
        bool f1;
        bool visible;
    };
    // One run of frames, each after the one before.
    const Step steps[] = {
        {false, true, false},                         // a release build: F1 does nothing
        {false, false, false}, {true, false, false},  // debug control alone does not open it
        {true, true, true},    {true, false, true},   // stays open between presses
        {true, true, false},   {true, true, true},
        {false, false, false},  // debug control going off closes it
        {true, false, false},   // and it does not come back by itself
    };
    // One toggle lives through the whole table, so a row's expected value depends on the rows
    // before it. {true, false, true} holds only because the row above pressed F1, so rows can't be
    // reordered or dropped one by one.
    OverlayToggle toggle;
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(frame++);
        EXPECT_EQ(toggle.Update(s.debugControl, s.f1), s.visible);
        EXPECT_EQ(toggle.Visible(), s.visible);
    }
}

// Builds a zeroed event of the given type. SDL_Event is a union, so the key is written only for
// keyboard events; writing it for a mouse event would overwrite bytes of that event's own fields.
SDL_Event Event(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP)
        e.key.keysym.sym = key;
    return e;
}

TEST(OverlayToggle, TakesOnlyTheInputItCapturesAndNeverWhileHidden) {
    // The first flag captures the mouse, the second the keyboard: {true, false} takes a press but
    // lets a key through to the game.
    const OverlayCapture all{true, true};
    const OverlayCapture none{false, false};
    struct Case {
        const char* what;
        SDL_Event event;
        bool visible;
        OverlayCapture capture;
        bool taken;
    };
    const Case cases[] = {
        {"hidden: a press", Event(SDL_MOUSEBUTTONDOWN), false, all, false},
        {"hidden: a key", Event(SDL_KEYDOWN, SDLK_w), false, all, false},
        {"hidden: text", Event(SDL_TEXTINPUT), false, all, false},
        {"press over the overlay", Event(SDL_MOUSEBUTTONDOWN), true, {true, false}, true},
        {"motion over the overlay", Event(SDL_MOUSEMOTION), true, {true, false}, true},
        {"wheel over the overlay", Event(SDL_MOUSEWHEEL), true, {true, false}, true},
        {"press beside the overlay", Event(SDL_MOUSEBUTTONDOWN), true, none, false},
        {"release over the overlay", Event(SDL_MOUSEBUTTONUP), true, all, false},
        {"key into a text field", Event(SDL_KEYDOWN, SDLK_w), true, {false, true}, true},
        {"key with the game's focus", Event(SDL_KEYDOWN, SDLK_w), true, {true, false}, false},
        {"key release", Event(SDL_KEYUP, SDLK_w), true, all, false},
        {"F1 closes it from a text field", Event(SDL_KEYDOWN, SDLK_F1), true, all, false},
        {"focus and quit", Event(SDL_QUIT), true, all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OverlayTakesEvent(c.event, c.visible, c.capture), c.taken);
    }
}

TEST(FrameHistory, KeepsTheLastFramesOldestFirst) {
    FrameHistory history;
    EXPECT_EQ(history.Count(), 0u);
    // With no frames added yet, the latest value is zero.
    EXPECT_EQ(history.Latest(FrameHistory::kRender), 0.0f);
    const std::size_t total = FrameHistory::kFrames + 5;
    // Logic time is the frame's index, physics twice that and render a constant, so mixing up two
    // channels would fail a check below. Frames 0 to 4 get pushed out, which leaves 5 as the
    // oldest logic value.
    for (std::size_t i = 0; i < total; ++i)
        history.Add(static_cast<double>(i), 2.0 * static_cast<double>(i), 0.5);
    ASSERT_EQ(history.Count(), FrameHistory::kFrames);
    EXPECT_EQ(history.At(FrameHistory::kLogic, 0), 5.0f) << "the five oldest are gone";
    EXPECT_EQ(history.Latest(FrameHistory::kLogic), static_cast<float>(total - 1));
    EXPECT_EQ(history.Max(FrameHistory::kPhysics), 2.0f * static_cast<float>(total - 1));
    EXPECT_EQ(history.Max(FrameHistory::kRender), 0.5f);
}

}  // namespace
