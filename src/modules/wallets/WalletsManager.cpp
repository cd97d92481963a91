/*
 * Loads the wallets, indexes them by id and passes saves and resets on to them. Setup must run
 * before TryGetWallet can find anything; the save and reset passes walk the wallets list and skip
 * null entries.
 */
#include "modules/wallets/WalletsManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Modules::WalletSystem {

WalletsManager* WalletsManager::Instance() {
    return Platform::InstanceSlot<WalletsManager>::Get();
}

void WalletsManager::Describe(Platform::TypeBuilder<WalletsManager>& t) {
    t.Field("money", &WalletsManager::money).Field("wallets", &WalletsManager::wallets);
}

void WalletsManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<WalletsManager>::Set(this);
    _walletsDic.clear();
    for (Wallet* w : wallets) {
        if (!w)
            continue;
        // The first wallet with an id keeps it; a later duplicate is set up but is not returned by
        // TryGetWallet.
        _walletsDic.try_emplace(w->walletID, w);
        w->Setup();
    }
    if (money) {
        money->Setup();
        // Comes after the list, so a money wallet that is also listed keeps its entry, and a
        // listed wallet with the same id wins the lookup.
        _walletsDic.try_emplace(money->walletID, money);
    }
}

void WalletsManager::Save() {
    for (Wallet* w : wallets) {
        if (w)
            w->Save(false);
    }
}

bool WalletsManager::TryGetWallet(const std::string& walletID, Wallet*& wallet) const {
    auto it = _walletsDic.find(walletID);
    wallet = it == _walletsDic.end() ? nullptr : it->second;
    return wallet != nullptr;
}

void WalletsManager::ResetAllWallets() {
    for (Wallet* w : wallets) {
        if (w)
            w->ResetWallet();
    }
}

void WalletsManager::ResetCurrentGameAmount() {
    for (Wallet* w : wallets) {
        if (w)
            w->ResetCurrentGameAmount();
    }
}

void WalletsManager::OnDestroy() {
    Platform::InstanceSlot<WalletsManager>::Clear(this);
}

}  // namespace Tessel::Modules::WalletSystem
