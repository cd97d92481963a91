#pragma once
// The interface toolkit's engine service: the canvases that are enabled (in drawing order), the
// layout pass over them, the pointer's dispatch, and the sprite sizes and fonts of the content
// folder. The engine owns one and provides it to its scenes; components reach it through their
// object (Services().Get<UiSystem>()).

#include <glm/glm.hpp>

#include <filesystem>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/SpriteLibrary.h"

namespace Platform {

class Canvas;
class Input;

class UiSystem {
public:
    explicit UiSystem(const std::filesystem::path& contentDir = {})
        : _sprites(contentDir), _fonts(contentDir) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Canvases register while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    unsigned NextEnableOrder() { return ++_enableCounter; }
    // Enabled root canvases, front first (see Canvas for the order).
    const std::vector<Canvas*>& CanvasesFrontToBack();

    // Runs every canvas's layout pass.
    void LayoutAll();

    // The primary pointer's dispatch to interface elements, run once a frame.
    PointerDispatcher& Pointer() { return _pointer; }
    // Sprite sizes and fonts from the content folder (the engine provides both too).
    SpriteLibrary& Sprites() { return _sprites; }
    FontLibrary& Fonts() { return _fonts; }
    void ProcessPointer(const Input& input) { _pointer.Process(*this, input); }

private:
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _ordered;
    unsigned _enableCounter = 0;
    PointerDispatcher _pointer;
    SpriteLibrary _sprites;
    FontLibrary _fonts;
};

}  // namespace Platform
