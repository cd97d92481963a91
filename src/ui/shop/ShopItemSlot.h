#pragma once
// ShopItemSlot: the template of one slot of a ShopUI. It shows one item (icon, price,
// owned or not, selected or not) and chooses it when its button is pressed; the shop's
// selection event refreshes it.

#include "modules/shop/Item.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Tessel::Modules::ShopSystem {

class Shop;
class ShopUI;

// The visual fields a slot shares with ShopItemSlotSolo, and how they show an item.
struct ShopSlotView {
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> itemImage;
    Platform::Ref<Platform::Text> costText;
    Platform::Ref<Platform::GameObject> selectedObject;
    Platform::Ref<Platform::GameObject> openObject;
    Platform::Ref<Platform::GameObject> closeObject;
    Platform::Ref<Platform::Image> walletImage;

    // Takes the button of `owner` when none is set.
    Platform::Button* Button(Platform::GameObject& owner);
    // Price, icon, the paying wallet's icon and the owned / not owned objects.
    void Show(const Item& item);
    void Update(const Item& item, const Item* selectedItem);
};

class ShopItemSlot : public Platform::Component {
public:
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> itemImage;
    Platform::Ref<Platform::Text> costText;
    Platform::Ref<Platform::GameObject> selectedObject;
    Platform::Ref<Platform::GameObject> openObject;
    Platform::Ref<Platform::GameObject> closeObject;
    // Optional: shows the icon of the wallet that pays for the item beside the price.
    Platform::Ref<Platform::Image> walletImage;

    Item* GetItem() const { return _item; }

    void Setup(Item* item, ShopUI* shopUI);
    void UpdateSlot(Item* selectedItem);

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<ShopItemSlot>& t);

protected:
    ShopSlotView View();

private:
    Item* _item = nullptr;
    Platform::Ref<Platform::Button> _subscribed;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Tessel::Modules::ShopSystem
