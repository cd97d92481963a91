#pragma once
// Data assets: records loaded once by name and shared by every user for the whole run
// (settings, wallets, sounds, saved values, ...). The asset registry owns them, so a
// plain pointer to an asset stays valid until the engine shuts down.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/EngineObject.h"

namespace Platform {

class ReadContext;
struct TypeInfo;

class DataAsset : public EngineObject {
public:
    ~DataAsset() override = default;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Called once per load, after every asset of it has its fields and its references
    // to other assets, with the context at this asset's JSON path: for checks that span
    // fields (a clip's keys against its duration) and for what the asset derives from
    // them. Problems go to ctx.Error like a field's.
    virtual void OnLoaded(ReadContext& ctx) {}

private:
    std::string _name;
};

// A new asset of a registered asset type; null for components and types that cannot be
// made.
std::unique_ptr<DataAsset> CreateAsset(const TypeInfo& type);

class AssetRegistry {
public:
    // False (and the asset is dropped) when the name is taken: the first keeps it.
    bool Add(std::unique_ptr<DataAsset> asset);
    DataAsset* Find(std::string_view name) const;
    template <typename T>
    T* Load(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& a : _order) {
            if (auto* t = dynamic_cast<T*>(a))
                out.push_back(t);
        }
        return out;
    }
    std::size_t Count() const { return _assets.size(); }
    void Clear();

private:
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> _assets;
    std::vector<DataAsset*> _order;
};

}  // namespace Platform
