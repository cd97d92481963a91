#include "platform/app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/app/KeyNames.h"
#include "platform/devoverlay/DevOverlay.h"
#include "platform/display/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"

namespace Platform {

namespace {

glm::vec2 PointerFromWindow(int x, int y, int windowHeight) {
    return {static_cast<float>(x), static_cast<float>(windowHeight - 1 - y)};
}

// Sleeps most of the way with SDL_Delay, which may oversleep by a millisecond or two,
// and spins the rest.
void SleepUntil(Uint64 deadline) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline)
            return;
        const double ms = static_cast<double>(deadline - now) * 1000.0 / frequency;
        if (ms > 2.0)
            SDL_Delay(static_cast<Uint32>(ms - 1.5));
    }
}

// The gamepad: its left stick and south button stand in for the on-screen joystick and
// the aim button (through the same held deflection and press an input script gives), and
// Start is Escape. Only what a pad set is released by it, so a pad left at rest does not
// take the joystick from the pointer or a script.
struct Gamepads {
    std::vector<SDL_GameController*> open;
    glm::vec2 stick{0.0f};
    bool stickHeld = false;
    bool aimHeld = false;
};

Gamepads& Pads() {
    static Gamepads pads;
    return pads;
}

constexpr float kStickDeadZone = 0.2f;

void MoveStick(Input& input, glm::vec2 stick) {
    Gamepads& pads = Pads();
    pads.stick = stick;
    glm::vec2 deflection = stick;
    if (glm::length(deflection) < kStickDeadZone)
        deflection = glm::vec2(0.0f);
    if (deflection != glm::vec2(0.0f)) {
        input.SetScriptedJoystick(glm::clamp(deflection, glm::vec2(-1.0f), glm::vec2(1.0f)));
        pads.stickHeld = true;
    } else if (pads.stickHeld) {
        input.SetScriptedJoystick(glm::vec2(0.0f));
        pads.stickHeld = false;
    }
}

void ReleasePad(Input& input) {
    MoveStick(input, glm::vec2(0.0f));
    if (Pads().aimHeld)
        input.ScriptedAimRelease();
    Pads().aimHeld = false;
    input.KeyUp("Escape");
}

float AxisValue(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void CloseGamepads() {
    Gamepads& pads = Pads();
    for (SDL_GameController* pad : pads.open)
        SDL_GameControllerClose(pad);
    pads = Gamepads{};
}

bool DeliverSdlEvent(const SDL_Event& event, int windowHeight) {
    Input& input = Engine::Input();
    switch (event.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Engine::App().SetFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key releases that happen elsewhere never reach us; let go of everything
                // so no key stays held after the player comes back.
                input.ReleaseAll();
                ReleasePad(input);
                Engine::App().SetFocus(false);
            }
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat)
                return false;
            std::string name = KeyNameFromSdl(event.key.keysym.sym);
            if (name.empty())
                return false;
            if (event.type == SDL_KEYDOWN)
                input.KeyDown(name);
            else
                input.KeyUp(name);
            return false;
        }
        // Touches arrive as mouse events too (SDL synthesises them for the first finger),
        // which makes the first finger the pointer.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.PointerPress(PointerFromWindow(event.button.x, event.button.y, windowHeight));
            return false;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.PointerRelease(
                    PointerFromWindow(event.button.x, event.button.y, windowHeight));
            return false;
        case SDL_MOUSEMOTION:
            input.PointerMove(PointerFromWindow(event.motion.x, event.motion.y, windowHeight));
            return false;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                Pads().open.push_back(pad);
                const char* name = SDL_GameControllerName(pad);
                Log::Info("Gamepad connected: {}", name ? name : "unnamed");
            }
            return false;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto& open = Pads().open;
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (auto it = std::find(open.begin(), open.end(), gone); it != open.end()) {
                SDL_GameControllerClose(*it);
                open.erase(it);
                Log::Info("Gamepad disconnected");
            }
            // A pad pulled out mid-push must not leave the hero walking or aiming.
            ReleasePad(input);
            return false;
        }
        case SDL_CONTROLLERAXISMOTION: {
            glm::vec2 stick = Pads().stick;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick.x = AxisValue(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick.y = -AxisValue(event.caxis.value);  // SDL's y grows downwards
            else
                return false;
            MoveStick(input, stick);
            return false;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                if (down)
                    input.ScriptedAimPress();
                else
                    input.ScriptedAimRelease();
                Pads().aimHeld = down;
            } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                if (down)
                    input.KeyDown("Escape");
                else
                    input.KeyUp("Escape");
            }
            return false;
        }
        default:
            return false;
    }
}

RunResult WindowRunner::Run(Engine& engine, GameWindow& window, Renderer& renderer,
                            const RunSettings& settings, DevOverlay* overlay) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    RunControl control(engine, settings);
    bool screenshotFailed = false;
    engine.render = [&] {
        // A minimised window keeps its size but shows nothing: draw nothing either.
        const bool minimised = (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_MINIMIZED) != 0;
        const glm::ivec2 pixels = minimised ? glm::ivec2(0) : window.DrawableSize();
        renderer.Frame(engine.Scenes(), engine.Services(), pixels,
                       engine.Services().Get<Screen>().Size());
        if (overlay)
            overlay->Draw(engine.Scenes(), pixels);
        // Read before the swap: the back buffer is undefined after it.
        for (const std::string& file : control.TakeScreenshots()) {
            std::vector<std::uint8_t> rgba;
            glm::ivec2 shot{0};
            std::string error;
            if (!renderer.ReadPixels(rgba, shot)) {
                Log::Error("screenshot {}: the window has no size to take a picture of", file);
                screenshotFailed = true;
            } else if (!WritePng(file, rgba, shot, error)) {
                Log::Error("screenshot {}", error);
                screenshotFailed = true;
            }
        }
        if (pixels.x > 0 && pixels.y > 0)
            window.Present();
    };

    // Gamepads plugged in now arrive as added devices on the first poll, later ones
    // whenever they are plugged in. Without the subsystem the game plays without them.
    const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!pads)
        Log::Warning("No gamepads: {}", SDL_GetError());

    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    for (;;) {
        bool closed = false;
        SDL_Event event;
        const glm::ivec2 size = window.Size();
        const int height = size.y;
        // Cameras, canvases and the pointer measure in the screen: keep it at the window's
        // size.
        engine.Services().Get<Screen>().SetSize(size);
        while (SDL_PollEvent(&event)) {
            if (overlay && overlay->TakeEvent(event))
                continue;
            if (DeliverSdlEvent(event, height))
                closed = true;
        }
        if (closed) {
            control.AppQuit();
            break;
        }
        if (!control.BeginFrame())
            break;
        if (overlay)
            overlay->BeginFrame(engine.Input());

        const int fps = Engine::Clock().TargetFrameRate();
        const double period = fps > 0 ? 1.0 / fps : 0.0;
        const Uint64 start = SDL_GetPerformanceCounter();
        double measured = static_cast<double>(start - last) / frequency;
        if (first)
            measured = period > 0.0 ? period : 1.0 / 60.0;
        first = false;
        last = start;

        engine.Frame(static_cast<float>(settings.frameTime.value_or(measured)));
        if (overlay) {
            const FrameCosts& costs = engine.LastFrameCosts();
            overlay->RecordFrame(costs.logicMs, costs.physicsMs, costs.renderMs, renderer.Stats());
        }
        if (!control.EndFrame())
            break;

        if (period > 0.0)
            SleepUntil(start + static_cast<Uint64>(period * frequency));
    }
    engine.render = nullptr;
    if (pads) {
        CloseGamepads();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    QuitAsApp(engine);
    RunResult result = control.Result();
    result.screenshotFailed = screenshotFailed;
    return result;
}

}  // namespace Platform
