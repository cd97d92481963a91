/*
 * Collects the menus beneath its object, gives each its starting state and then finds them by name
 * for later requests. Awake must have run before a name can be found, because it fills the lookup.
 * The requests by name or pointer are unforced, so they may animate.
 */
#include "ui/menus/MenuManager.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::UI::MenuSystem {

MenuManager* MenuManager::Instance() {
    return Platform::InstanceSlot<MenuManager>::Get();
}

void MenuManager::Awake() {
    Platform::InstanceSlot<MenuManager>::Set(this);
    _menusDic.clear();
    _menus.clear();
    for (Menu* menu : GetGameObject().GetComponentsInChildren<Menu>(true))
        _menus.emplace_back(menu);
    for (auto& ref : _menus) {
        Menu* menu = ref.Get();
        if (!menu)
            continue;  // destroyed by a menu set up before it
        menu->Setup(this);
        // The first menu of a name keeps it; a later one with the same name stays in the list but
        // cannot be reached by name.
        _menusDic.try_emplace(menu->MenuName(), ref);
        if (closeAllAtStart && menu != toOpenAtStart.Get())
            menu->SetActive(false, true);
    }
    // Comes after the loop, because the menu's own Setup may just have switched it off.
    if (toOpenAtStart)
        toOpenAtStart->SetActive(true, true);
}

void MenuManager::OnDestroy() {
    Platform::InstanceSlot<MenuManager>::Clear(this);
}

// Also fails for a known name whose menu has been destroyed; the out pointer is then null.
bool MenuManager::TryGetMenu(const std::string& menuName, Menu*& menu) const {
    auto it = _menusDic.find(menuName);
    menu = it == _menusDic.end() ? nullptr : it->second.Get();
    return menu != nullptr;
}

void MenuManager::TryOpen(const std::string& menuName) {
    Menu* menu = nullptr;
    if (TryGetMenu(menuName, menu))
        menu->SetActive(true, false);
}

void MenuManager::TryClose(const std::string& menuName) {
    Menu* menu = nullptr;
    if (TryGetMenu(menuName, menu))
        menu->SetActive(false, false);
}

void MenuManager::Close(Menu* menu) {
    if (menu)
        menu->SetActive(false, false);
}

void MenuManager::Describe(Platform::TypeBuilder<MenuManager>& t) {
    t.Field("closeAllAtStart", &MenuManager::closeAllAtStart)
        .Field("toOpenAtStart", &MenuManager::toOpenAtStart);
}

}  // namespace Tessel::UI::MenuSystem
