#pragma once
// Item: one unlockable thing of a shop (a look of the hero, a palette), free or bought
// once with a wallet's currency. Ownership is persisted under "ItemOpen" + the asset's
// name and only ever grows.

#include <string>

#include "platform/data/Bounded.h"
#include "platform/data/DataAsset.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::ShopSystem {

class Item : public Platform::DataAsset {
public:
    static constexpr const char* StoreKeyPrefix = "ItemOpen";

    std::string itemName = "Name";
    std::string itemDescription = "Description";
    std::string itemSprite;      // icon name; empty = none
    std::string itemGameObject;  // template name of what the item stands for; empty = none
    std::string walletName = "Money";
    Platform::NotNegative<int> cost = 20;  // a price content may not make negative
    bool isFree = false;

    virtual ~Item() = default;

    const std::string& ItemName() const { return itemName; }
    const std::string& ItemDescription() const { return itemDescription; }
    const std::string& ItemSprite() const { return itemSprite; }
    const std::string& ItemGameObject() const { return itemGameObject; }
    const std::string& WalletName() const { return walletName; }
    int Cost() const { return cost; }
    bool IsOpen() const { return isFree || _isOpen; }
    std::string StoreKey() const { return StoreKeyPrefix + Name(); }

    // Loads the ownership, with isFree as the default.
    virtual void Setup();
    // Unlocks the item and writes it at once; false when it was already bought. Takes no
    // money: paying is the shop's business.
    virtual bool TryBuy();

    static void Describe(Platform::TypeBuilder<Item>& t);

private:
    bool _isOpen = false;
};

}  // namespace Tessel::Modules::ShopSystem
