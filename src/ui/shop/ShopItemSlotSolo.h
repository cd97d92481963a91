#pragma once
// ShopItemSlotSolo: one slot for one item of a shop, placed by hand in a screen. It has the
// fields of a ShopItemSlot and shows the item as one does, but it names its item and shop
// itself instead of being set up by a ShopUI, and chooses the item when its button is
// pressed.

#include "modules/shop/Shop.h"
#include "ui/shop/ShopItemSlot.h"

namespace Tessel::Modules::ShopSystem {

class ShopItemSlotSolo : public ShopItemSlot {
public:
    Item* item = nullptr;
    Shop* shop = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<ShopItemSlotSolo>& t);

private:
    void Refresh(Item* selectedItem);

    Shop* _subscribedShop = nullptr;
    Platform::EventToken _selectionToken = 0;
    Platform::Ref<Platform::Button> _subscribedButton;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Tessel::Modules::ShopSystem
