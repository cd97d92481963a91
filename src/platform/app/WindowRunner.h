#pragma once
// Runs the game in its window: real frame times (or the fixed one of RunSettings),
// paced to the clock's target frame rate, SDL input translated into the engine's key
// names and pointer (pixels, origin bottom-left), window focus forwarded to the app
// services, and the window's close button quitting as the app does. An input script,
// if given, plays on top of the real input; its screenshots are written once their
// frame is drawn. Each frame is drawn at the drawable's pixel size; a window of no size
// (minimised) draws nothing until it has one again.

#include <SDL_events.h>

#include "platform/app/Runner.h"

namespace Platform {

class DevOverlay;
class GameWindow;
class Renderer;

class WindowRunner {
public:
    // `overlay`, when given, draws over each frame while it shows and takes the input
    // that is its own (DevOverlay.h).
    static RunResult Run(Engine& engine, GameWindow& window, Renderer& renderer,
                         const RunSettings& settings, DevOverlay* overlay = nullptr);
};

// Turns one SDL event into engine input; true when it asks the app to quit. Window
// height (in window pixels) flips pointer positions to a bottom-left origin.
// Gamepads (SDL's game controllers): a device added is opened, one removed is closed and
// lets go of what it held; the left stick is the joystick (a dead zone of 0.2), the south
// button the aim button and Start the Escape key.
bool DeliverSdlEvent(const SDL_Event& event, int windowHeight);
// Closes every gamepad DeliverSdlEvent opened and forgets what they held.
void CloseGamepads();

}  // namespace Platform
