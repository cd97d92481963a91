#pragma once
// The menu system: every screen of a scene is a Menu beneath one MenuManager, opened and
// closed by name (MenuButton, the game's screen logic) or through a reference.

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/menus/Menu.h"

namespace Tessel::UI::MenuSystem {

class MenuManager : public Platform::Component {
public:
    bool closeAllAtStart = true;
    Platform::Ref<Menu> toOpenAtStart;

    // The last manager created; null once it is destroyed.
    static MenuManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    bool TryGetMenu(const std::string& menuName, Menu*& menu) const;
    // Unknown names are ignored.
    void TryOpen(const std::string& menuName);
    void TryClose(const std::string& menuName);
    void Close(Menu* menu);

    const std::vector<Platform::Ref<Menu>>& Menus() const { return _menus; }

    static void Describe(Platform::TypeBuilder<MenuManager>& t);

private:
    std::vector<Platform::Ref<Menu>> _menus;
    std::map<std::string, Platform::Ref<Menu>, std::less<>> _menusDic;
};

}  // namespace Tessel::UI::MenuSystem
