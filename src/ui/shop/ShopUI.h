#pragma once
// ShopUI: the paged shop screen. At creation it makes one slot per item of its shop from
// the slot template, lays them out on the paged layout and opens the page of the selected
// item; while enabled, every selection refreshes the slots.

#include <vector>

#include "modules/shop/Shop.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/pageslayout/PagesLayoutGroup.h"
#include "ui/shop/ShopItemSlot.h"

namespace Tessel::Modules::ShopSystem {

class ShopUI : public Platform::Component {
public:
    Shop* shop = nullptr;
    Platform::Ref<UI::PagesLayout::PagesLayoutGroup> pagesLayoutGroup;
    Platform::Ref<ShopItemSlot> slotPrefab;

    const std::vector<Platform::Ref<ShopItemSlot>>& Slots() const { return _shopItemSlots; }

    // Forwards to the shop; the shop's event refreshes the slots.
    void TrySelectItem(Item* item);
    void Refresh(Item* selectedItem);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Platform::TypeBuilder<ShopUI>& t);

private:
    std::vector<Platform::Ref<ShopItemSlot>> _shopItemSlots;
    Shop* _subscribed = nullptr;
    Platform::EventToken _token = 0;
};

}  // namespace Tessel::Modules::ShopSystem
