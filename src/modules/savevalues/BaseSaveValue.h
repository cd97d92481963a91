#pragma once
// Saved values: small persisted settings (on/off, a float or an int in a range), each a
// data asset with an id. A saved value is loaded at the framework set-up and written at
// the next framework save only when it was changed in between. The store key is the
// type's prefix followed directly by itemID, so a bool, a float and an int may share an
// id without clashing.

#include <string>

#include "platform/data/DataAsset.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::SaveValueSystem {

class BaseSaveValue : public Platform::DataAsset {
public:
    std::string itemID = "ID";
    std::string itemName = "Item Name";
    std::string itemSprite;  // icon name; empty = none

    const std::string& ItemID() const { return itemID; }
    const std::string& ItemName() const { return itemName; }
    const std::string& ItemSprite() const { return itemSprite; }

    // Loads the stored value (or the default), assigns it and clears the change flag.
    virtual void Setup() = 0;
    // Writes the value only when it changed since the last load or write.
    virtual void Save() = 0;
    virtual bool HasChanged() const = 0;

    // Public for tests and debugging dumps; the key is an implementation detail otherwise.
    virtual std::string GetStoreKey() const = 0;

    static void Describe(Platform::TypeBuilder<BaseSaveValue>& t);
};

}  // namespace Tessel::Modules::SaveValueSystem
