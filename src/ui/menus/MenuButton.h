#pragma once
// MenuButton: a button that opens and closes menus by name, or closes the menu it sits
// in. The click itself (the control it listens to, the click sound, the log line) is the
// common button's.

#include <string>
#include <vector>

#include "platform/data/EnumNames.h"
#include "ui/controls/SimpleButton.h"

namespace Tessel::UI::MenuSystem {

class MenuButton : public UI::SimpleButton {
public:
    enum class MenuButtonType { None = 0, Custom = 1, CloseMe = 2 };

    MenuButtonType menuButtonType = MenuButtonType::Custom;
    std::vector<std::string> toOpen{"", ""};
    std::vector<std::string> toClose{"", ""};

    void Click() override;
    std::string GetButtonName() const override;

    static void Describe(Platform::TypeBuilder<MenuButton>& t);
};

}  // namespace Tessel::UI::MenuSystem

PLATFORM_ENUM_NAMES(Tessel::UI::MenuSystem::MenuButton::MenuButtonType, "None", "Custom",
                    "CloseMe");
