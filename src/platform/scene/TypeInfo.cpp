/*
 * Finds a type's fields and operations by name with linear searches that give null on no match,
 * makes components through its factory, and dumps fields to JSON.
 */
#include "platform/scene/TypeInfo.h"

#include "platform/scene/Component.h"

namespace Platform {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields) {
        if (f.name == field)
            return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (auto& o : operations) {
        if (o.name == operation)
            return &o;
    }
    return nullptr;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    if (!create || isAsset)
        return nullptr;
    auto o = create();
    // The unchecked cast relies on isAsset, which Register clears only for types derived from
    // Component.
    return std::unique_ptr<Component>(static_cast<Component*>(o.release()));
}

Json WriteFields(const EngineObject& object, const TypeInfo& type) {
    Json j = Json::object();
    for (auto& f : type.fields)
        j[f.name] = f.write(object);
    return j;
}

}  // namespace Platform
