#pragma once
// ActionButton: a button that performs one of a fixed set of global actions, chosen per
// button in the scene: start, pause, resume, restart, win or lose the game, open the
// privacy policy, and test actions that grant currency or score or show the popups.

#include <string>

#include "platform/data/EnumNames.h"
#include "ui/controls/SimpleButton.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::UI {

class ActionButton : public SimpleButton {
public:
    enum class ActionButtonType {
        None = 0,
        StartGame = 1,
        Pause = 2,
        UnPause = 3,
        RestartGame = 4,
        OpenPrivacyPolicy = 5,
        RestoreIAP = 6,
        WinGame = 100,
        LoseGame = 101,
        AddMoney = 102,
        AddDiamond = 103,
        AddScore = 104,
        TestAsk = 105,
        TestNotification = 106,
    };

    ActionButtonType type = ActionButtonType::None;

    std::string GetButtonName() const override;
    void Click() override;

    static void Describe(Platform::TypeBuilder<ActionButton>& t);

private:
    void TestAsk();
    void TestNotification();
};

}  // namespace Tessel::UI

PLATFORM_ENUM_NAMES_AT(Tessel::UI::ActionButton::ActionButtonType,
                       ("None", "StartGame", "Pause", "UnPause", "RestartGame", "OpenPrivacyPolicy",
                        "RestoreIAP", "WinGame", "LoseGame", "AddMoney", "AddDiamond", "AddScore",
                        "TestAsk", "TestNotification"),
                       (0, 1, 2, 3, 4, 5, 6, 100, 101, 102, 103, 104, 105, 106));
