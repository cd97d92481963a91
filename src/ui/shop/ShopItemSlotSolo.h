#pragma once
// ShopItemSlotSolo: one slot for one item of a shop, placed by hand in a screen. It shows
// the item as a ShopItemSlot does and chooses it when its button is pressed.

#include "modules/shop/Shop.h"
#include "ui/shop/ShopItemSlot.h"

namespace Tessel::Modules::ShopSystem {

class ShopItemSlotSolo : public Platform::Component {
public:
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> itemImage;
    Platform::Ref<Platform::Text> costText;
    Platform::Ref<Platform::GameObject> selectedObject;
    Platform::Ref<Platform::GameObject> openObject;
    Platform::Ref<Platform::GameObject> closeObject;
    Platform::Ref<Platform::Image> walletImage;  // optional, as on ShopItemSlot
    Item* item = nullptr;
    Shop* shop = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<ShopItemSlotSolo>& t);

private:
    ShopSlotView View();
    void Refresh(Item* selectedItem);

    Shop* _subscribedShop = nullptr;
    Platform::EventToken _selectionToken = 0;
    Platform::Ref<Platform::Button> _subscribedButton;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Tessel::Modules::ShopSystem
