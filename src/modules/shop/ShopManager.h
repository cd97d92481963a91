#pragma once
// ShopManager: the framework module that sets the shops up (selection and ownership
// loaded from the store) and finds a shop by id.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/shop/Shop.h"
#include "platform/scene/Component.h"

namespace Tessel::Modules::ShopSystem {

class ShopManager : public Platform::Component, public Core::ISetup {
public:
    std::vector<Shop*> allShops;

    // Set by Setup; empty again once the module is destroyed.
    static ShopManager* Instance();

    void Setup(Core::TesselManager* tesselManager) override;
    // False and a null shop when the id is unknown. Two shops with one id: the first keeps it.
    bool TryGetShop(const std::string& shopID, Shop*& shop) const;

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<ShopManager>& t);

private:
    std::unordered_map<std::string, Shop*> _shopsDic;
};

}  // namespace Tessel::Modules::ShopSystem
