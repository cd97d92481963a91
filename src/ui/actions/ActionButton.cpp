/*
 * Runs one action per click, chosen by the button's type. Game actions go to the level's
 * GameManager, while others reach wallets, scores, questions or notifications through their own
 * managers. Each manager is looked up at the moment of use and may be absent, so the button keeps
 * no pointer that could go stale between clicks.
 */
#include "ui/actions/ActionButton.h"

#include <string>

#include "core/GameManager.h"
#include "core/TesselManager.h"
#include "modules/scores/ScoreData.h"
#include "modules/scores/ScoreManager.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "ui/ask/AskManager.h"
#include "ui/ask/Question.h"
#include "ui/notifications/NotificationManager.h"

namespace Tessel::UI {

namespace {

// Adds `amount` to the wallet named `walletName`; a wallet that is not there makes it
// nothing.
void AddToWallet(const std::string& walletName, int amount) {
    // Three things must hold before anything is added: a manager, a wallet found under the name,
    // and a non-null result. Otherwise the amount is dropped without a warning.
    auto* wallets = Modules::WalletSystem::WalletsManager::Instance();
    Modules::WalletSystem::Wallet* wallet = nullptr;
    if (wallets && wallets->TryGetWallet(walletName, wallet) && wallet)
        wallet->Add(amount);
}

// The level's game manager, or a warning naming the action that needed it.
Core::GameManager* GameManagerFor(const std::string& action) {
    // The result can be null after the warning, so callers test it before use, as the cases in
    // Click do.
    Core::GameManager* manager = Core::GameManager::Instance();
    if (!manager)
        Platform::Log::Warning("{}: there is no GameManager in this scene", action);
    return manager;
}

}  // namespace

std::string ActionButton::GetButtonName() const {
    return "Action Button -> " + Platform::EnumName(type);
}

// The base click runs first for every type, None included. A type without a case of its own does
// nothing more.
void ActionButton::Click() {
    SimpleButton::Click();
    switch (type) {
        case ActionButtonType::None:
            break;
        case ActionButtonType::StartGame:
            if (auto* m = GameManagerFor("StartGame"))
                m->StartGame();
            break;
        case ActionButtonType::Pause:
            if (auto* m = GameManagerFor("Pause"))
                m->SetPause(true);
            break;
        case ActionButtonType::UnPause:
            if (auto* m = GameManagerFor("UnPause"))
                m->SetPause(false);
            break;
        case ActionButtonType::RestartGame:
            if (auto* m = GameManagerFor("RestartGame"))
                m->RestartGame();
            break;
        case ActionButtonType::OpenPrivacyPolicy:
            if (auto* tessel = Core::TesselManager::Instance())
                tessel->OpenPrivacyPolicy();
            else
                Platform::Log::Warning("OpenPrivacyPolicy: there is no TesselManager");
            break;
        case ActionButtonType::RestoreIAP:
            Platform::Log::Info("Restore IAP!");
            break;
        case ActionButtonType::WinGame:
            if (auto* m = GameManagerFor("WinGame"))
                m->WinGame();
            break;
        case ActionButtonType::LoseGame:
            if (auto* m = GameManagerFor("LoseGame"))
                m->Lose();
            break;
        case ActionButtonType::AddMoney:
            // The wallet is found by this text alone, so renaming the wallet elsewhere would make
            // the button silently do nothing.
            AddToWallet("Money", 10);
            break;
        case ActionButtonType::AddDiamond:
            AddToWallet("Diamond", 10);
            break;
        case ActionButtonType::AddScore:
            // Unlike the game actions, this stays silent when the manager or its main score is
            // missing.
            if (auto* scores = Modules::ScoreSystem::ScoreManager::Instance()) {
                if (auto* main = scores->MainScore())
                    main->Add(10);
            }
            break;
        case ActionButtonType::TestAsk:
            TestAsk();
            break;
        case ActionButtonType::TestNotification:
            TestNotification();
            break;
    }
}

void ActionButton::TestAsk() {
    using Modules::AskSystem::Question;
    using Modules::AskSystem::QuestionAnswer;
    auto* ask = Modules::AskSystem::AskManager::Instance();
    if (!ask) {
        Platform::Log::Warning("TestAsk: there is no AskManager");
        return;
    }
    // The answer handlers capture nothing, so they do not depend on this button still existing
    // when the player answers. YES looks up the wallets manager only then and adds 250 to the
    // Diamond wallet; NO only logs.
    Question question("Would you like to watch an Ad for 250 Diamonds?",
                      {QuestionAnswer("YES!", {0.0f, 0.0f, 1.0f, 1.0f},
                                      [] {
                                          Platform::Log::Info("Answer is Yes");
                                          AddToWallet("Diamond", 250);
                                      }),
                       QuestionAnswer("NO!", {1.0f, 0.0f, 0.0f, 1.0f},
                                      [] { Platform::Log::Info("Answer is No"); })});
    ask->Ask(question, true, false);
}

void ActionButton::TestNotification() {
    auto* notifications = Modules::NotificationSystem::NotificationManager::Instance();
    if (!notifications) {
        Platform::Log::Warning("TestNotification: there is no NotificationManager");
        return;
    }
    // Uses the same duration, icon and last argument as a completed achievement, so it shows how
    // those notifications look.
    notifications->Notify("This is a new Notification from Test Button", 2.0f,
                          Modules::NotificationSystem::NotificationIconType::Idle, true);
}

// Base brings in the description of SimpleButton; type is the only field added here, and it alone
// decides what Click does beyond the base.
void ActionButton::Describe(Platform::TypeBuilder<ActionButton>& t) {
    t.Base<SimpleButton>().Field("type", &ActionButton::type);
}

}  // namespace Tessel::UI
