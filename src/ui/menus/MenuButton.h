#pragma once
// MenuButton: a button that opens and closes menus by name, or closes the menu it sits
// in. It takes its click from the button control on its object (or the one given), plays
// the common click sound and can log its clicks, as every framework button does.

#include <string>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace Tessel::UI::MenuSystem {

class MenuButton : public Platform::Component {
public:
    enum class MenuButtonType { None = 0, Custom = 1, CloseMe = 2 };

    // The common button fields.
    Platform::Ref<Platform::Button> button;
    std::string text;
    bool clickSound = true;
    bool debugMode = false;

    MenuButtonType menuButtonType = MenuButtonType::Custom;
    std::vector<std::string> toOpen{"", ""};
    std::vector<std::string> toClose{"", ""};

    void Awake() override;
    void OnDestroy() override;
    virtual void Click();
    std::string GetButtonName() const;

    static void Describe(Platform::TypeBuilder<MenuButton>& t);

private:
    Platform::Ref<Platform::Button> _subscribed;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Tessel::UI::MenuSystem

PLATFORM_ENUM_NAMES(Tessel::UI::MenuSystem::MenuButton::MenuButtonType, "None", "Custom",
                    "CloseMe");
