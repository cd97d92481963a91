#pragma once
// WalletDisplay: one amount of one wallet in a text label, refreshed by the wallet's
// modification records, optionally punching an icon on every gain or spending.

#include <cstdint>

#include "modules/shared/BaseDisplay.h"
#include "modules/wallets/Wallet.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Tessel::Modules::WalletSystem {

class WalletDisplay : public Shared::BaseDisplay {
public:
    enum class WalletDisplayType : std::int32_t { MainValue = 0, CurrentGameValue = 1 };

    WalletDisplayType type = WalletDisplayType::MainValue;
    Wallet* wallet = nullptr;
    Platform::Ref<Platform::Image> walletImage;
    bool animateWhenUpdated = false;
    // The icon whose scale is punched.
    Platform::Ref<Platform::GameObject> iconToAnimate;

    std::string GetDisplayName() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Platform::TypeBuilder<WalletDisplay>& t);

private:
    void OnModified(const Wallet::WalletModifyData& data);

    // The wallet subscribed to, kept so a wallet swapped while enabled is still left.
    Wallet* _subscribed = nullptr;
    WalletDisplayType _subscribedType = WalletDisplayType::MainValue;
    Platform::EventToken _token = 0;
};

}  // namespace Tessel::Modules::WalletSystem

PLATFORM_ENUM_NAMES(Tessel::Modules::WalletSystem::WalletDisplay::WalletDisplayType, "MainValue",
                    "CurrentGameValue");
