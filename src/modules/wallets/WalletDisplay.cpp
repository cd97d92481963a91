/*
 * Shows either the balance or the per-game amount of a wallet as text and can punch an icon when
 * it changes. OnEnable subscribes to the event that matches the display type and writes the
 * current amount at once; later records arrive in OnModified. OnDisable leaves the event that was
 * joined, using the remembered wallet, type and token.
 */
#include "modules/wallets/WalletDisplay.h"

#include <string>

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tweens.h"

namespace Tessel::Modules::WalletSystem {

void WalletDisplay::Describe(Platform::TypeBuilder<WalletDisplay>& t) {
    t.Base<Shared::BaseDisplay>()
        .Field("type", &WalletDisplay::type)
        .Field("wallet", &WalletDisplay::wallet)
        .Field("walletImage", &WalletDisplay::walletImage)
        .Field("animateWhenUpdated", &WalletDisplay::animateWhenUpdated)
        .Field("iconToAnimate", &WalletDisplay::iconToAnimate);
}

std::string WalletDisplay::GetDisplayName() const {
    return "Wallet Display => " + (wallet ? wallet->walletName : std::string());
}

void WalletDisplay::Start() {
    if (Platform::Image* image = walletImage.Get(); image && wallet)
        image->sprite = wallet->walletSprite;
}

void WalletDisplay::OnEnable() {
    if (!wallet)
        return;
    auto handler = [this](Wallet::WalletModifyData d) { OnModified(d); };
    switch (type) {
        case WalletDisplayType::MainValue:
            _token = wallet->OnWalletModified.Add(handler, this);
            // Written directly because subscribing brings no record until the next modification.
            UpdateText(std::to_string(wallet->CurrentAmount()));
            break;
        case WalletDisplayType::CurrentGameValue:
            _token = wallet->OnCurrentGameAmountModified.Add(handler, this);
            UpdateText(std::to_string(wallet->CurrentGameAmount()));
            break;
        // An unknown type value subscribes to nothing and leaves _subscribed null, so OnDisable
        // has nothing to undo.
        default:
            return;
    }
    _subscribed = wallet;
    // Remembered apart from the public field, which may be changed while the display is enabled;
    // OnDisable must go back to the event that issued the token.
    _subscribedType = type;
}

void WalletDisplay::OnDisable() {
    if (!_subscribed)
        return;
    // Tokens are numbered per event: only the event subscribed to may be asked.
    if (_subscribedType == WalletDisplayType::MainValue)
        _subscribed->OnWalletModified.Remove(_token);
    else
        _subscribed->OnCurrentGameAmountModified.Remove(_token);
    _subscribed = nullptr;
    _token = 0;
}

void WalletDisplay::OnModified(const Wallet::WalletModifyData& data) {
    UpdateText(std::to_string(data.CurrentAmount));
    // A reset updates the text but is neither a gain nor a spending, so the icon stays still.
    if (!animateWhenUpdated || data.Operation == Shared::ModifyOperation::Reset)
        return;
    Platform::GameObject* icon = iconToAnimate.Get();
    if (!icon)
        return;
    Platform::Transform& t = icon->GetTransform();
    // A punch still running is stopped and the scale put back to 1 before a new one starts.
    // Otherwise quick successive gains would begin from a half-punched size. An icon with another
    // scale of its own is set to 1 here too.
    Platform::Engine::Tweens().Kill(t);
    t.SetLocalScale(glm::vec3(1.0f));
    Platform::Tweens::PunchScale(t, glm::vec3(0.1f), 0.2f, 10, 1.0f);
}

}  // namespace Tessel::Modules::WalletSystem
