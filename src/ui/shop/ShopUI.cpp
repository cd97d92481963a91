/*
 * Builds the slots of a shop screen and keeps them showing the current selection. Awake fills the
 * slot list that Refresh walks. A press on a slot goes through TrySelectItem to the shop, and the
 * slots change only when the shop's event comes back to Refresh.
 */
#include "ui/shop/ShopUI.h"

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"

namespace Tessel::Modules::ShopSystem {

void ShopUI::Describe(Platform::TypeBuilder<ShopUI>& t) {
    t.Field("shop", &ShopUI::shop)
        .Field("pagesLayoutGroup", &ShopUI::pagesLayoutGroup)
        .Field("slotPrefab", &ShopUI::slotPrefab);
}

void ShopUI::Awake() {
    ShopItemSlot* prefab = slotPrefab.Get();
    if (!prefab || !shop) {
        Platform::Log::Warning("ShopUI on \"{}\": no {} set, no slots are made",
                               GetGameObject().Name(), prefab ? "shop" : "slotPrefab");
        return;
    }
    // The template stays in the scene as the source of the copies, so it is hidden and each copy
    // is switched on separately.
    prefab->GetGameObject().SetActive(false);
    auto* pages = pagesLayoutGroup.Get();
    for (Item* item : shop->AllItems()) {
        Platform::GameObject& copy =
            Platform::Instantiate(prefab->GetGameObject(), prefab->GetGameObject().Parent());
        copy.SetName(item ? item->Name() : std::string("Slot"));  // found by name in dumps
        copy.SetActive(true);
        if (pages)
            pages->AddItem(&copy);
        auto* slot = copy.GetComponent<ShopItemSlot>();
        slot->Setup(item, this);
        _shopItemSlots.emplace_back(slot);
        // Must follow AddItem, because the layout ignores a page request for an item it has not
        // been given. The forced move opens the page at once, without gliding.
        if (pages && item == shop->SelectedItem())
            pages->SetPageTo(&copy, true);
    }
}

void ShopUI::OnEnable() {
    if (!shop)
        return;
    _subscribed = shop;
    _token = shop->OnSelectedItemChanged.Add([this](Item* selected) { Refresh(selected); }, this);
    // Brings the slots up to date with selections made while this screen was disabled.
    Refresh(shop->SelectedItem());
}

void ShopUI::OnDisable() {
    if (_subscribed)
        _subscribed->OnSelectedItemChanged.Remove(_token);
    _subscribed = nullptr;
}

void ShopUI::TrySelectItem(Item* item) {
    if (shop)
        shop->TrySelectItem(item);
}

void ShopUI::Refresh(Item* selectedItem) {
    for (auto& slot : _shopItemSlots) {
        // A slot destroyed since Awake leaves an empty reference, which is skipped.
        if (ShopItemSlot* s = slot.Get())
            s->UpdateSlot(selectedItem);
    }
}

}  // namespace Tessel::Modules::ShopSystem
