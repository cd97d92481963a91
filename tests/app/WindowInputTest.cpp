#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/app/KeyNames.h"
#include "platform/app/WindowRunner.h"

namespace {

TEST(KeyNames, SdlKeysMapToTheNamesGameCodeUses) {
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
        if (!name.empty()) {
            EXPECT_TRUE(Platform::IsKnownKeyName(name)) << name;
        }
    }
    EXPECT_FALSE(Platform::IsKnownKeyName("s"));
    EXPECT_FALSE(Platform::IsKnownKeyName(""));
}

class WindowInputTest : public ::testing::Test {
protected:
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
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
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
};

TEST_F(WindowInputTest, KeysArriveByNameAndRepeatsAreNotNewPresses) {
    auto& in = Platform::Engine::Input();
    EXPECT_FALSE(Platform::DeliverSdlEvent(Key(SDL_KEYDOWN, SDLK_LSHIFT), 1280));
    EXPECT_TRUE(in.GetKeyDown("LeftShift"));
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
    Platform::Engine::Input().EndFrame();
    Platform::DeliverSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), 1280);
    EXPECT_FALSE(Platform::Engine::Input().GetKey("W"));
    EXPECT_TRUE(Platform::Engine::Input().GetKeyUp("W"));
    Platform::DeliverSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED), 1280);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WindowInputTest, OnlyClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Platform::DeliverSdlEvent(quit, 1280));
    EXPECT_FALSE(Platform::DeliverSdlEvent(Window(SDL_WINDOWEVENT_CLOSE), 1280));
    EXPECT_FALSE(Platform::DeliverSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), 1280));
}

}  // namespace
