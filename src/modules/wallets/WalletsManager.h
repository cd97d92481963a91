#pragma once
// WalletsManager: the framework module that owns the player's currencies. It loads them
// at set-up, writes the changed ones at every framework save, finds a wallet by id and
// clears the current-game amounts when a game starts.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/wallets/Wallet.h"
#include "platform/scene/Component.h"

namespace Tessel::Modules::WalletSystem {

class WalletsManager : public Platform::Component, public Core::ISetup, public Core::ISave {
public:
    Wallet* money = nullptr;
    std::vector<Wallet*> wallets;

    // Set by Setup; empty again once the module is destroyed.
    static WalletsManager* Instance();
    Wallet* Money() const { return money; }

    void Setup(Core::TesselManager* tesselManager) override;
    void Save() override;

    const std::vector<Wallet*>& GetAllWallets() const { return wallets; }
    // False and a null wallet when the id is unknown.
    bool TryGetWallet(const std::string& walletID, Wallet*& wallet) const;
    void ResetAllWallets();
    void ResetCurrentGameAmount();

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<WalletsManager>& t);

private:
    std::unordered_map<std::string, Wallet*> _walletsDic;
};

}  // namespace Tessel::Modules::WalletSystem
