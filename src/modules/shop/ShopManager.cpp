/*
 * Sets up the listed shops in list order and indexes them by id for TryGetShop. The instance slot
 * is filled before the loop, so code that runs during a shop's set-up can already reach the
 * manager through Instance().
 */
#include "modules/shop/ShopManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Modules::ShopSystem {

ShopManager* ShopManager::Instance() {
    return Platform::InstanceSlot<ShopManager>::Get();
}

void ShopManager::Describe(Platform::TypeBuilder<ShopManager>& t) {
    t.Field("allShops", &ShopManager::allShops);
}

void ShopManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<ShopManager>::Set(this);
    _shopsDic.clear();
    for (Shop* shop : allShops) {
        if (!shop)
            continue;
        shop->Setup(this);
        // try_emplace leaves an existing entry alone: a later shop with a repeated id is still set
        // up, but a lookup returns the first.
        _shopsDic.try_emplace(shop->shopID, shop);
    }
}

bool ShopManager::TryGetShop(const std::string& shopID, Shop*& shop) const {
    auto it = _shopsDic.find(shopID);
    shop = it == _shopsDic.end() ? nullptr : it->second;
    return shop != nullptr;
}

void ShopManager::OnDestroy() {
    Platform::InstanceSlot<ShopManager>::Clear(this);
}

}  // namespace Tessel::Modules::ShopSystem
