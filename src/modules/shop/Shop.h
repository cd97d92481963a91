#pragma once
// Shop: a list of items with exactly one of them selected. Choosing an item buys it when
// it is not owned yet (paid from the wallet its walletName names) and selects it. The
// selection is persisted under "SelectedItem" + shopID.

#include <string>
#include <vector>

#include "modules/shop/Item.h"
#include "platform/data/DataAsset.h"
#include "platform/event/Event.h"

namespace Tessel::Modules::ShopSystem {

class ShopManager;

class Shop : public Platform::DataAsset {
public:
    static constexpr const char* StoreKeyPrefix = "SelectedItem";

    std::string shopID = "Shop ID";
    std::vector<Item*> allItems;

    // The selected item after set-up and after each successful selection.
    Platform::Event<Item*> OnSelectedItemChanged;

    const std::string& ShopID() const { return shopID; }
    const std::vector<Item*>& AllItems() const { return allItems; }
    int SelectedItemIndex() const { return _selectedItemIndex; }
    // Null only for a shop without items, which content refuses.
    Item* SelectedItem() const;
    std::string StoreKey() const { return StoreKeyPrefix + shopID; }
    // Position of `item` in allItems; -1 when it is not one of them.
    int IndexOf(const Item* item) const;

    // Loads the selection, announces it, then loads every item's ownership.
    void Setup(ShopManager* shopManager);
    // Selects `item`, buying it first when it is not owned. False, with nothing changed,
    // for the selected item, an item of another shop, an unknown wallet or too little money.
    bool TrySelectItem(Item* item);

    void OnLoaded(Platform::ReadContext& ctx) override;
    static void Describe(Platform::TypeBuilder<Shop>& t);

private:
    bool Buy(Item* item, int index);

    int _selectedItemIndex = 0;
};

}  // namespace Tessel::Modules::ShopSystem
