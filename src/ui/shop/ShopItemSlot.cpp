/*
 * Fills a slot's visuals from a shop item and turns a press of its button into a selection
 * request. ShopSlotView does the drawing on a copy of the slot's references, so Setup and
 * UpdateSlot build one with View() whenever they need it. Setup comes first: it stores the item
 * that UpdateSlot later draws.
 */
#include "ui/shop/ShopItemSlot.h"

#include <string>

#include "modules/shop/Shop.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/data/TypeRegistry.h"
#include "ui/shop/ShopUI.h"

namespace Tessel::Modules::ShopSystem {

Platform::Button* ShopSlotView::Button(Platform::GameObject& owner) {
    if (!button)
        button.Reset(owner.GetComponent<Platform::Button>());
    return button.Get();
}

// Each reference is optional, and an unset one is skipped. The selected marker is left alone here,
// because only Update knows the selection.
void ShopSlotView::Show(const Item& item) {
    if (Platform::Text* label = costText.Get())
        label->text = std::to_string(item.Cost());
    if (Platform::Image* image = itemImage.Get())
        image->sprite = item.ItemSprite();
    if (Platform::Image* currency = walletImage.Get()) {
        auto* wallets = WalletSystem::WalletsManager::Instance();
        WalletSystem::Wallet* wallet = nullptr;
        // When no wallet is found under the item's wallet name, the image keeps the sprite it had.
        if (wallets && wallets->TryGetWallet(item.WalletName(), wallet))
            currency->sprite = wallet->WalletSprite();
    }
    if (Platform::GameObject* open = openObject.Get())
        open->SetActive(item.IsOpen());
    if (Platform::GameObject* close = closeObject.Get())
        close->SetActive(!item.IsOpen());
}

void ShopSlotView::Update(const Item& item, const Item* selectedItem) {
    if (Platform::GameObject* open = openObject.Get())
        open->SetActive(item.IsOpen());
    if (Platform::GameObject* close = closeObject.Get())
        close->SetActive(!item.IsOpen());
    if (Platform::GameObject* selected = selectedObject.Get())
        selected->SetActive(selectedItem == &item);
}

void ShopItemSlot::Describe(Platform::TypeBuilder<ShopItemSlot>& t) {
    t.Field("button", &ShopItemSlot::button)
        .Field("itemImage", &ShopItemSlot::itemImage)
        .Field("costText", &ShopItemSlot::costText)
        .Field("selectedObject", &ShopItemSlot::selectedObject)
        .Field("openObject", &ShopItemSlot::openObject)
        .Field("closeObject", &ShopItemSlot::closeObject)
        .Field("walletImage", &ShopItemSlot::walletImage);
}

ShopSlotView ShopItemSlot::View() {
    return {button, itemImage, costText, selectedObject, openObject, closeObject, walletImage};
}

void ShopItemSlot::Setup(Item* item, ShopUI* shopUI) {
    _item = item;
    if (!item)
        return;
    ShopSlotView view = View();
    view.Show(*item);
    Platform::Button* b = view.Button(GetGameObject());
    // The view is a copy, so a button it found on the object must be copied back to be kept.
    button = view.button;
    // Drops the handler of an earlier Setup; without this, one press would also request the
    // previous item.
    if (_subscribed)
        _subscribed->OnClick.Remove(_clickToken);
    _subscribed.Reset(b);
    if (!b)
        return;
    // The handler looks the ShopUI up at each press and does nothing if it is gone. The item is
    // held as a plain pointer and must outlive the subscription.
    Platform::Ref<ShopUI> ui(shopUI);
    _clickToken = b->OnClick.Add(
        [ui, item] {
            if (ShopUI* s = ui.Get())
                s->TrySelectItem(item);
        },
        this);
}

void ShopItemSlot::UpdateSlot(Item* selectedItem) {
    if (_item)
        View().Update(*_item, selectedItem);
}

void ShopItemSlot::OnDestroy() {
    if (_subscribed)
        _subscribed->OnClick.Remove(_clickToken);
    _subscribed.Reset();
}

}  // namespace Tessel::Modules::ShopSystem
