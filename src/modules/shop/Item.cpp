/*
 * Loads and records whether an item is owned. Until Setup has run, an item bought earlier still
 * counts as locked unless it is free.
 */
#include "modules/shop/Item.h"

#include "platform/app/Engine.h"
#include "platform/data/ReadContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::ShopSystem {

void Item::Describe(Platform::TypeBuilder<Item>& t) {
    t.Field("itemName", &Item::itemName)
        .Field("itemDescription", &Item::itemDescription)
        .Field("itemSprite", &Item::itemSprite)
        .Field("itemGameObject", &Item::itemGameObject)
        .Field("walletName", &Item::walletName)
        .Field("cost", &Item::cost)
        .Field("isFree", &Item::isFree);
}

void Item::Setup() {
    _isOpen = Platform::Engine::Store().LoadBool(StoreKey(), isFree);
}

bool Item::TryBuy() {
    if (_isOpen)
        return false;
    _isOpen = true;
    // The write is not left for a later save; Shop calls this within its save pass, next to the
    // payment.
    Platform::Engine::Store().SaveBool(StoreKey(), true);
    return true;
}

}  // namespace Tessel::Modules::ShopSystem
