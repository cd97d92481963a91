#pragma once
// What the registry knows of a type: its name, how to make one, its fields and the
// operations content may call on it by name. A field
// is its name and three type-erased functions: read it from content, write it for
// dumps, copy it from another object of the type. Instantiate copies through them and
// the content readers read through them; how each kind of value is read and written is
// the readers' business (platform/data/FieldCodec.h), bound when the type describes its
// fields (TypeBuilder.h).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/object/EngineObject.h"
#include "platform/object/Json.h"
#include "platform/scene/CloneMap.h"

namespace Platform {

class Component;
class ReadContext;  // platform/data/ReadContext.h: where a value is read, and its errors

struct FieldInfo {
    std::string name;
    std::function<bool(EngineObject&, const Json&, ReadContext&)> read;
    std::function<Json(const EngineObject&)> write;
    std::function<void(EngineObject& dst, const EngineObject& src, const CloneMap&)> clone;
    // The field itself, for float fields only (animation writes them every frame, where a
    // trip through JSON would cost far too much); empty for every other kind.
    std::function<float*(EngineObject&)> floatValue;
};

// An operation without arguments that content names: a clip event, a message to every
// component of an object (OnDie). Called through platform/scene/Operations.h.
struct OperationInfo {
    std::string name;
    std::function<void(EngineObject&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isAsset = false;                                   // a data asset, else a component
    std::function<std::unique_ptr<EngineObject>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // A new component of this type; null for data assets and types that cannot be made.
    std::unique_ptr<Component> CreateComponent() const;
};

// Every registered field of an object as JSON (for dumps and debugging).
Json WriteFields(const EngineObject& object, const TypeInfo& type);

}  // namespace Platform
