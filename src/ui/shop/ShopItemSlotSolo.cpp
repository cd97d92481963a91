/*
 * Runs a slot that needs no ShopUI. Start draws the item and hooks the button straight to the
 * shop, while OnEnable and OnDisable open and close the subscription that redraws the slot on each
 * selection.
 */
#include "ui/shop/ShopItemSlotSolo.h"

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"

namespace Tessel::Modules::ShopSystem {

void ShopItemSlotSolo::Describe(Platform::TypeBuilder<ShopItemSlotSolo>& t) {
    t.Base<ShopItemSlot>()
        .Field("item", &ShopItemSlotSolo::item)
        .Field("shop", &ShopItemSlotSolo::shop);
}

void ShopItemSlotSolo::Start() {
    if (!item || !shop) {
        Platform::Log::Warning("ShopItemSlotSolo on \"{}\": no {} set, the slot does nothing",
                               GetGameObject().Name(), item ? "shop" : "item");
        return;
    }
    ShopSlotView view = View();
    view.Show(*item);
    Platform::Button* b = view.Button(GetGameObject());
    button = view.button;
    if (!b)
        return;
    _subscribedButton.Reset(b);
    // The handler gets its own copies of both pointers, so changing the fields later does not
    // change what a press selects.
    Shop* s = shop;
    Item* i = item;
    _clickToken = b->OnClick.Add([s, i] { s->TrySelectItem(i); }, this);
}

void ShopItemSlotSolo::Refresh(Item* selectedItem) {
    if (item)
        View().Update(*item, selectedItem);
}

void ShopItemSlotSolo::OnEnable() {
    if (!shop)
        return;
    _subscribedShop = shop;
    _selectionToken =
        shop->OnSelectedItemChanged.Add([this](Item* selected) { Refresh(selected); }, this);
    // Catches up with selections made while the slot was disabled and not subscribed.
    Refresh(shop->SelectedItem());
}

void ShopItemSlotSolo::OnDisable() {
    if (_subscribedShop)
        _subscribedShop->OnSelectedItemChanged.Remove(_selectionToken);
    _subscribedShop = nullptr;
}

void ShopItemSlotSolo::OnDestroy() {
    if (_subscribedButton)
        _subscribedButton->OnClick.Remove(_clickToken);
    _subscribedButton.Reset();
    // The base class holds a separate button subscription of its own and must release that too.
    ShopItemSlot::OnDestroy();
}

}  // namespace Tessel::Modules::ShopSystem
