#include "platform/data/DataAsset.h"

namespace Platform {

bool AssetRegistry::Add(std::unique_ptr<DataAsset> asset) {
    if (!asset || _assets.count(asset->Name()))
        return false;
    DataAsset* raw = asset.get();
    _assets.emplace(asset->Name(), std::move(asset));
    _order.push_back(raw);
    return true;
}

DataAsset* AssetRegistry::Find(std::string_view name) const {
    auto it = _assets.find(name);
    return it == _assets.end() ? nullptr : it->second.get();
}

void AssetRegistry::Clear() {
    _order.clear();
    _assets.clear();
}

}  // namespace Platform
