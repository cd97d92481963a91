/*
 * Holds the rule for showing the overlay and the rule for which SDL events it keeps from the game.
 */
#include "platform/devoverlay/OverlayToggle.h"

namespace Platform {

bool OverlayToggle::Update(bool debugControl, bool toggleKeyPressed) {
    // Debug control is tested before the key, so a press while it is off is dropped, and turning
    // it on again starts from hidden.
    if (!debugControl)
        _visible = false;
    else if (toggleKeyPressed)
        _visible = !_visible;
    return _visible;
}

bool OverlayTakesEvent(const SDL_Event& event, bool visible, OverlayCapture capture) {
    if (!visible)
        return false;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return capture.mouse;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            // F1 closes the overlay whatever has the keyboard.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1)
                return false;
            return capture.keyboard;
        default:
            return false;
    }
}

}  // namespace Platform
