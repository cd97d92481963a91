/*
 * Indexes registered types by name and by C++ type. _types owns each TypeInfo on the heap and both
 * maps point into it, so references handed out stay valid as more types register. Register fills
 * an entry and passes it to Add, which checks both keys before storing anything.
 */
#include "platform/scene/TypeRegistry.h"

#include "platform/log/Check.h"
#include "platform/object/ClassName.h"

namespace Platform {

TypeRegistry& TypeRegistry::Global() {
    // Built on the first call, so it is ready whatever the order of static initialisation.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    const TypeInfo* sameName = Find(info->name);
    // The fallback to info->type keeps the message arguments from reading through null when there
    // is no clash.
    PLATFORM_CHECK(!sameName, "type name \"{}\" registered twice (for {} and {})", info->name,
                   ClassName(sameName ? sameName->type : info->type), ClassName(info->type));
    const TypeInfo* sameType = Find(info->type);
    PLATFORM_CHECK(!sameType, "{} registered twice (as \"{}\" and \"{}\")", ClassName(info->type),
                   sameType ? sameType->name : "", info->name);
    TypeInfo* raw = info.get();
    _byName[raw->name] = raw;
    _byType.emplace(raw->type, raw);
    _types.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    // The map is keyed by std::string, so the view is copied for the look-up.
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    out.reserve(_types.size());
    for (auto& t : _types)
        out.push_back(t.get());
    return out;
}

std::string DescribeType(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type)))
        return info->name;
    return ClassName(type);
}

}  // namespace Platform
