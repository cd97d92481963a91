#pragma once
// When the developer overlay shows: only while the framework's debug control is on, and
// then F1 opens and closes it. Debug control going off closes it at once, so a build that
// ships with debug control off never shows it.

#include <SDL_events.h>

namespace Platform {

class OverlayToggle {
public:
    // Once a frame, after the frame's input is delivered. True while the overlay shows.
    bool Update(bool debugControl, bool toggleKeyPressed);
    bool Visible() const { return _visible; }

private:
    bool _visible = false;
};

// What the overlay wants to keep from the game while it shows (its windows are under the
// pointer, or one of its text fields has the keyboard).
struct OverlayCapture {
    bool mouse = false;
    bool keyboard = false;
};

// True when the event is the overlay's alone and the game must not see it. A hidden
// overlay takes nothing. Releases always reach the game, so nothing it saw pressed stays
// held because the release happened over the overlay.
bool OverlayTakesEvent(const SDL_Event& event, bool visible, OverlayCapture capture);

}  // namespace Platform
