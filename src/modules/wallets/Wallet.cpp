/*
 * Keeps a saved balance and an unsaved per-game amount, and announces changes to both. Add and
 * TryRemove work out a new value with saturating arithmetic, pass it to the Store helpers, which
 * bound it and raise the "changed" events, and then send a modification record. _hasChanged marks
 * the balance as waiting for Save and is cleared by Save and Setup.
 */
#include "modules/wallets/Wallet.h"

#include <algorithm>

#include "modules/shared/Saturating.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::WalletSystem {

using Shared::ModifyOperation;
using Shared::SaturatingAdd;
using Shared::SaturatingSubtract;

void Wallet::Describe(Platform::TypeBuilder<Wallet>& t) {
    t.Field("walletID", &Wallet::walletID)
        .Field("walletName", &Wallet::walletName)
        .Field("walletDescription", &Wallet::walletDescription)
        .Field("walletSprite", &Wallet::walletSprite)
        .Field("startAmount", &Wallet::startAmount)
        .Field("hasMax", &Wallet::hasMax)
        .Field("max", &Wallet::max);
}

// Limits a value to 0..max, but only for a wallet with hasMax: with max 10, 14 becomes 10 and -3
// becomes 0. Without hasMax a negative value passes through, so Add and TryRemove apply their own
// floor of 0.
int Wallet::Bound(int value) const {
    if (!hasMax)
        return value;
    if (value < 0)
        return 0;
    return value > max ? max : value;
}

// The equality test runs on the requested value, before bounding: a request above max
// while already at max stores max again and is still announced.
void Wallet::StoreCurrentAmount(int value) {
    if (value == _currentAmount)
        return;
    _currentAmount = Bound(value);
    OnCurrentAmountChanged.Invoke(_currentAmount);
}

void Wallet::StoreCurrentGameAmount(int value) {
    if (value == _currentGameAmount)
        return;
    _currentGameAmount = Bound(value);
    OnCurrentGameAmountChanged.Invoke(_currentGameAmount);
}

void Wallet::Setup() {
    // No operation leaves a balance below 0, so a stored negative one is damage, not a debt.
    StoreCurrentAmount(std::max(0, Platform::Engine::Store().LoadInt(StoreKey(), startAmount)));
    StoreCurrentGameAmount(0);
    // The balance was just loaded, so there is nothing to write back yet.
    _hasChanged = false;
}

void Wallet::Save(bool force) {
    if (!force && !_hasChanged)
        return;
    Platform::Engine::Store().SaveInt(StoreKey(), _currentAmount);
    _hasChanged = false;
}

bool Wallet::Has(int amount) const {
    return _currentAmount >= amount;
}

void Wallet::Add(int amount) {
    // Saturation keeps a large gain from wrapping to a negative number, which the floor would then
    // turn into 0. A balance of 5 with amount -8 gives -3 and is stored as 0.
    StoreCurrentAmount(std::max(0, SaturatingAdd(_currentAmount, amount)));
    // The record carries the amount asked for, not the change achieved: at balance 8 with max 10,
    // Add(5) reports a current amount of 10 and a modified amount of 5.
    OnWalletModified.Invoke({_currentAmount, amount, ModifyOperation::Add});
    _hasChanged = true;
    StoreCurrentGameAmount(std::max(0, SaturatingAdd(_currentGameAmount, amount)));
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, amount, ModifyOperation::Add});
}

bool Wallet::TryRemove(int amount, bool force) {
    if (_currentAmount < amount && !force)
        return false;
    // The floor matters for forced removals: taking 5 from a balance of 3 leaves 0 and still
    // returns true.
    StoreCurrentAmount(std::max(0, SaturatingSubtract(_currentAmount, amount)));
    OnWalletModified.Invoke({_currentAmount, amount, ModifyOperation::Remove});
    _hasChanged = true;
    // The per-game amount has its own floor: after earning 4 in a game, spending 6 from a balance
    // of 20 leaves 14 and 0.
    StoreCurrentGameAmount(std::max(0, SaturatingSubtract(_currentGameAmount, amount)));
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, amount, ModifyOperation::Remove});
    return true;
}

void Wallet::ResetCurrentGameAmount() {
    StoreCurrentGameAmount(0);
    // Sent even when the amount was 0 already, a case in which StoreCurrentGameAmount announces
    // nothing.
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, 0, ModifyOperation::Reset});
}

void Wallet::ResetWallet() {
    StoreCurrentAmount(startAmount);
    OnWalletModified.Invoke({_currentAmount, 0, ModifyOperation::Reset});
    _hasChanged = true;
    ResetCurrentGameAmount();
}

}  // namespace Tessel::Modules::WalletSystem
