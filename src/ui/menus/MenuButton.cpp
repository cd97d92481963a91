/*
 * Turns a click into menu changes, after the common button has done its own part. Depending on the
 * type it closes the nearest menu above it, or asks the MenuManager to open and close menus by
 * name. These requests are unforced, so a menu already in the wanted state ignores them.
 */
#include "ui/menus/MenuButton.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

namespace Tessel::UI::MenuSystem {

void MenuButton::Click() {
    SimpleButton::Click();

    switch (menuButtonType) {
        case MenuButtonType::CloseMe:
            if (auto* menu = GetComponentInParent<Menu>(true))
                menu->SetActive(false, false);
            break;
        case MenuButtonType::Custom: {
            MenuManager* manager = MenuManager::Instance();
            if (!manager) {
                Platform::Log::Warning("{} cannot open or close menus: there is no MenuManager",
                                       GetGameObject().Name());
                break;
            }
            // Opening runs before closing, so a name in both lists ends up closed. Blank entries,
            // which both lists hold by default, are skipped.
            for (const auto& name : toOpen) {
                if (!name.empty())
                    manager->TryOpen(name);
            }
            for (const auto& name : toClose) {
                if (!name.empty())
                    manager->TryClose(name);
            }
            break;
        }
        case MenuButtonType::None:
            break;
    }
}

// Builds a label from the first entry of each list only: "Shop" to open and "Main" to close give
// "Button - Open => Shop - Close => Main".
std::string MenuButton::GetButtonName() const {
    if (menuButtonType == MenuButtonType::Custom) {
        std::string name = "Button";
        if (!toOpen.empty() && !toOpen[0].empty())
            name += " - Open => " + toOpen[0];
        if (!toClose.empty() && !toClose[0].empty())
            name += " - Close => " + toClose[0];
        return name;
    }
    return "Menu Button - " + Platform::EnumName(menuButtonType);
}

void MenuButton::Describe(Platform::TypeBuilder<MenuButton>& t) {
    t.Base<SimpleButton>()
        .Field("menuButtonType", &MenuButton::menuButtonType)
        .Field("toOpen", &MenuButton::toOpen)
        .Field("toClose", &MenuButton::toClose);
}

}  // namespace Tessel::UI::MenuSystem
