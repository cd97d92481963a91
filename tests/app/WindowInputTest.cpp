/*
 * Feeds hand-made SDL events to Platform::DeliverSdlEvent and checks what the engine's shared
 * Input and App report afterwards, so no window, keyboard or gamepad is needed. The fixture builds
 * a fresh engine for each test, and its helpers fill in just the event fields the tests rely on.
 * Presses and releases count as new until Input's EndFrame, so a test calls it wherever a key has
 * to turn from just pressed to held. The 1280 passed along with each event is the window height,
 * needed to flip y. The key name table is tested on its own, without an engine.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/app/Engine.h"
#include "platform/app/KeyNames.h"
#include "platform/app/WindowRunner.h"

namespace {

TEST(KeyNames, SdlKeysMapToTheNamesGameCodeUses) {
    // The letters and digits are sampled at their ends, and PrintScreen stands for the keys
    // without a name, which map to an empty string.
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RSHIFT, "RightShift"},
        {SDLK_a, "A"},
        {SDLK_s, "S"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_SPACE, "Space"},
        {SDLK_UP, "UpArrow"},
        {SDLK_F12, "F12"},
        {SDLK_PRINTSCREEN, ""},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(Platform::KeyNameFromSdl(key), name) << key;
        // An empty name means the key is not mapped, and the empty string must itself be unknown,
        // as checked below the loop.
        if (!name.empty()) {
            EXPECT_TRUE(Platform::IsKnownKeyName(name)) << name;
        }
    }
    // Names are case-sensitive: "S" is known, "s" is not.
    EXPECT_FALSE(Platform::IsKnownKeyName("s"));
    EXPECT_FALSE(Platform::IsKnownKeyName(""));
}

class WindowInputTest : public ::testing::Test {
protected:
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        // SDL sends further key-down events while a key is held and marks them with a non-zero
        // repeat.
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep their coordinates in different
        // members, so the member written has to match the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // All window events share one type; `what` is the subtype, such as focus lost or close.
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // The static Engine::Input() and Engine::App() calls in the tests rely on this engine being
    // alive. It opens no audio device, and its seed is fixed.
    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
};

TEST_F(WindowInputTest, KeysArriveByNameAndRepeatsAreNotNewPresses) {
    auto& in = Platform::Engine::Input();
    EXPECT_FALSE(Platform::DeliverSdlEvent(Key(SDL_KEYDOWN, SDLK_LSHIFT), 1280));
    EXPECT_TRUE(in.GetKeyDown("LeftShift"));
    // Ends the frame of the first press. Without it, GetKeyDown would still be true below and the
    // repeat could not be told from a new press.
    in.EndFrame();
    Platform::DeliverSdlEvent(Key(SDL_KEYDOWN, SDLK_LSHIFT, true), 1280);
    EXPECT_FALSE(in.GetKeyDown("LeftShift"));
    EXPECT_TRUE(in.GetKey("LeftShift"));
    Platform::DeliverSdlEvent(Key(SDL_KEYUP, SDLK_LSHIFT), 1280);
    EXPECT_TRUE(in.GetKeyUp("LeftShift"));
    EXPECT_FALSE(in.GetKey("LeftShift"));
}

TEST_F(WindowInputTest, PointerPositionsHaveTheirOriginBottomLeft) {
    auto& in = Platform::Engine::Input();
    Platform::DeliverSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), 1280);
    EXPECT_TRUE(in.PointerDown());
    // SDL counts y down from the top, so the flipped value is height - 1 - y: 1280 - 1 - 0 = 1279
    // here, and rows 1279 and 640 below become 0 and 639.
    EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 1279));
    Platform::DeliverSdlEvent(Mouse(SDL_MOUSEMOTION, 20, 1279), 1280);
    EXPECT_EQ(in.PointerPosition(), glm::vec2(20, 0));
    Platform::DeliverSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 640), 1280);
    EXPECT_TRUE(in.PointerUp());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(30, 639));
}

TEST_F(WindowInputTest, LosingFocusTellsTheAppAndLetsGoOfHeldKeys) {
    std::vector<bool> changes;
    Platform::Engine::App().OnFocusChanged.Add([&](bool f) { changes.push_back(f); });
    Platform::DeliverSdlEvent(Key(SDL_KEYDOWN, SDLK_w), 1280);
    // W is now held from an earlier frame, so the release seen below can only come from losing
    // focus.
    Platform::Engine::Input().EndFrame();
    Platform::DeliverSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), 1280);
    // A window without focus may never get the key-up, so the key is let go at once; otherwise W
    // would stay held after the player switches away.
    EXPECT_FALSE(Platform::Engine::Input().GetKey("W"));
    EXPECT_TRUE(Platform::Engine::Input().GetKeyUp("W"));
    Platform::DeliverSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED), 1280);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WindowInputTest, AGamepadsStickAimButtonAndStartPlayAsTheTouchControlsAndEscape) {
    // The subsystem a real run starts; no pad needs to be plugged in for these events.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    auto& in = Platform::Engine::Input();
    auto axis = [](Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = value;
        return e;
    };
    auto button = [](Uint32 type, Uint8 which) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = which;
        return e;
    };
    Platform::DeliverSdlEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1280);
    // SDL's stick y is negative when pushed up, so the sign is flipped: 16384 / 32767 is about
    // 0.5. This event must also leave the x of the event before it in place.
    Platform::DeliverSdlEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, -16384), 1280);
    EXPECT_TRUE(in.HasScriptedJoystick());
    EXPECT_NEAR(in.ScriptedJoystick().x, 1.0f, 1e-4f);
    EXPECT_NEAR(in.ScriptedJoystick().y, 0.5f, 1e-3f) << "pushed up is forward";
    // 1000 / 32767 is about 0.03 of the full travel, which counts as rest. Both axes are brought
    // back before the joystick is checked.
    Platform::DeliverSdlEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 1000), 1280);
    Platform::DeliverSdlEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, -1000), 1280);
    EXPECT_FALSE(in.HasScriptedJoystick()) << "a stick at rest gives the joystick back";
    Platform::DeliverSdlEvent(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), 1280);
    EXPECT_FALSE(in.HasScriptedJoystick()) << "only the left stick walks";

    Platform::DeliverSdlEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), 1280);
    EXPECT_TRUE(in.ScriptedAimDown());
    Platform::DeliverSdlEvent(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), 1280);
    EXPECT_TRUE(in.ScriptedAimUp());
    Platform::DeliverSdlEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), 1280);
    EXPECT_TRUE(in.GetKeyDown("Escape"));
    Platform::DeliverSdlEvent(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START), 1280);
    EXPECT_FALSE(in.GetKey("Escape"));
    // Clears this frame's presses and releases before the unplugging case starts.
    in.EndFrame();

    // Pulled out mid-push and mid-aim: nothing stays held.
    Platform::DeliverSdlEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, -32767), 1280);
    Platform::DeliverSdlEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), 1280);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The id is made up; the stick and the aim button must be let go all the same.
    removed.cdevice.which = 12345;
    Platform::DeliverSdlEvent(removed, 1280);
    EXPECT_FALSE(in.HasScriptedJoystick());
    EXPECT_FALSE(in.ScriptedAimHeld());
    // Controllers have to be closed while their SDL subsystem is still running, so this comes
    // before the quit.
    Platform::CloseGamepads();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(WindowInputTest, OnlyClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Platform::DeliverSdlEvent(quit, 1280));
    // SDL sends SDL_QUIT itself when the last window is closed, so the window's own close event
    // need not ask to quit. Escape is an ordinary key for the game.
    EXPECT_FALSE(Platform::DeliverSdlEvent(Window(SDL_WINDOWEVENT_CLOSE), 1280));
    EXPECT_FALSE(Platform::DeliverSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), 1280));
}

}  // namespace
