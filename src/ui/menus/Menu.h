#pragma once
// Menu: one screen of a scene, opened and closed by name through its MenuManager, at once
// (its object switched on or off) or through the MenuAnimation beside it.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace Tessel::UI::MenuSystem {

class MenuAnimation;
class MenuManager;

class Menu : public Platform::Component {
public:
    std::string menuName = "Menu Name";
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    bool setAsLastChild = true;
    bool deactivateAtStart = true;
    bool resetPosAtStart = true;

    bool IsOpen() const { return _isOpen; }
    const std::string& MenuName() const { return menuName; }

    void Setup(MenuManager* menuManager);
    void Open(bool force) { SetActive(true, force); }
    void Close(bool force) { SetActive(false, force); }
    // Not forced: ignored when the menu already is as asked. Forced: always the
    // immediate path, without animation.
    void SetActive(bool active, bool force);

    static void Describe(Platform::TypeBuilder<Menu>& t);

private:
    void ShowOpened();

    bool _isOpen = true;
    Platform::Ref<MenuManager> _menuManager;
    Platform::Ref<MenuAnimation> _menuAnimation;
};

}  // namespace Tessel::UI::MenuSystem
