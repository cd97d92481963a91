#pragma once
// App-level services: focus and quit notifications, a quit request, and opening a web
// address in the desktop's browser.

#include <functional>
#include <string>

#include "platform/event/Event.h"

namespace Platform {

class AppServices {
public:
    Event<bool> OnFocusChanged;  // true: focus regained
    Event<> OnQuit;

    bool HasFocus() const { return _focus; }
    void SetFocus(bool focus) {
        if (_focus == focus)
            return;
        _focus = focus;
        OnFocusChanged.Invoke(focus);
    }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Opens http and https addresses with the desktop's opener (xdg-open), started
    // directly without a shell; anything else is refused with a warning. Returns
    // whether an opener was started. Tests replace the opener.
    bool OpenURL(const std::string& url);
    std::function<bool(const std::string&)> urlOpener;

private:
    bool _focus = true;
    bool _quitRequested = false;
};

bool IsWebAddress(const std::string& url);

}  // namespace Platform
