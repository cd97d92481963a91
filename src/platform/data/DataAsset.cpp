/*
 * Makes data assets through their type's create function and keeps them by name, with a second
 * list of plain pointers in the order they were added.
 */
#include "platform/data/DataAsset.h"

#include "platform/scene/TypeInfo.h"

namespace Platform {

std::unique_ptr<DataAsset> CreateAsset(const TypeInfo& type) {
    if (!type.create || !type.isAsset)
        return nullptr;
    auto o = type.create();
    return std::unique_ptr<DataAsset>(static_cast<DataAsset*>(o.release()));
}

bool AssetRegistry::Add(std::unique_ptr<DataAsset> asset) {
    if (!asset || _assets.count(asset->Name()))
        return false;
    // Taken before the move below empties `asset`; the list needs the plain pointer.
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
