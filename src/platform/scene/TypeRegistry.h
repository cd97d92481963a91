#pragma once
// The registry of component and data-asset types: type name -> factory and fields. The
// content readers, Instantiate and the debugging dumps all go through it, so a field
// registered once is loadable, copyable and visible at once.
//
// Each layer registers its own types from one function, called once at start by the
// program (and by each test program), e.g. Platform::RegisterPlatformTypes:
//
//     void RegisterPlatformTypes(TypeRegistry& registry) {
//         registry.Register<AudioSource>("AudioSource");
//         ...
//     }
//
// A type with fields describes them in its static Describe(TypeBuilder<T>&); the file
// that registers it includes the readers (platform/data/FieldCodec.h). Registering a
// name, or a C++ type, twice is a broken start-up and fails a PLATFORM_CHECK: the second
// registration would otherwise be dropped without a word and content would read the
// wrong type.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeInfo.h"

namespace Platform {

class TypeRegistry {
public:
    // The process's registry, which content reading and Component::Type use.
    static TypeRegistry& Global();

    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <typename T>
    const TypeInfo& Register(std::string name) {
        static_assert(std::is_base_of_v<EngineObject, T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->isAsset = !std::is_base_of_v<Component, T>;
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<EngineObject>(MakeComponent<T>()); };
        } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<EngineObject>(std::make_unique<T>()); };
        }
        if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
            TypeBuilder<T> b(info->fields, info->operations);
            T::Describe(b);
        }
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // In registration order.
    std::vector<const TypeInfo*> All() const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

// The registered name of a C++ type for messages, else its class name.
std::string DescribeType(const std::type_info& type);

}  // namespace Platform
