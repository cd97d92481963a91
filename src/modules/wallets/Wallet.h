#pragma once
// Wallet: one currency of the player. The main amount is the balance and is persisted
// under "CurrentWalletValue" + walletID; the current-game amount counts what was earned or
// spent since the game started and is never persisted. Every gain and spending moves both
// together, so the end of a game has nothing to merge.

#include <string>

#include "modules/shared/ModifyOperation.h"
#include "platform/data/DataAsset.h"
#include "platform/event/Event.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::WalletSystem {

class Wallet : public Platform::DataAsset {
public:
    static constexpr const char* StoreKeyPrefix = "CurrentWalletValue";

    struct WalletModifyData {
        int CurrentAmount = 0;
        int ModifiedAmount = 0;
        Shared::ModifyOperation Operation = Shared::ModifyOperation::Add;
        bool operator==(const WalletModifyData&) const = default;
    };

    std::string walletID = "WalletID";
    std::string walletName = "Wallet Name";
    std::string walletDescription = "Wallet Description";
    std::string walletSprite;  // icon name; empty = none
    int startAmount = 10;
    bool hasMax = false;
    int max = 10;

    Platform::Event<int> OnCurrentAmountChanged;
    Platform::Event<int> OnCurrentGameAmountChanged;
    Platform::Event<WalletModifyData> OnWalletModified;
    Platform::Event<WalletModifyData> OnCurrentGameAmountModified;

    const std::string& WalletID() const { return walletID; }
    const std::string& WalletName() const { return walletName; }
    const std::string& WalletDescription() const { return walletDescription; }
    const std::string& WalletSprite() const { return walletSprite; }
    int CurrentAmount() const { return _currentAmount; }
    int CurrentGameAmount() const { return _currentGameAmount; }
    bool HasChanged() const { return _hasChanged; }
    std::string StoreKey() const { return StoreKeyPrefix + walletID; }

    void Setup();
    void Save(bool force);
    bool Has(int amount) const;
    // The sign is not checked: a negative amount lowers both amounts, never below 0.
    void Add(int amount);
    // Without force, refused (false, nothing changes) when the balance is below amount.
    bool TryRemove(int amount, bool force);
    void ResetCurrentGameAmount();
    void ResetWallet();

    static void Describe(Platform::TypeBuilder<Wallet>& t);

private:
    void StoreCurrentAmount(int value);
    void StoreCurrentGameAmount(int value);
    int Bound(int value) const;

    bool _hasChanged = false;
    int _currentAmount = 0;
    int _currentGameAmount = 0;
};

}  // namespace Tessel::Modules::WalletSystem
