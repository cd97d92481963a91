#pragma once
// TypeBuilder: what a type's Describe fills in when the type registers.
//
//     void GameManager::Describe(Platform::TypeBuilder<GameManager>& t) {
//         t.Field("autoPauseOnLoseFocus", &GameManager::autoPauseOnLoseFocus);
//     }
//
// Derived types pull in their base's fields with t.Base<BaseDisplay>().
//
// Each Field binds a member to FieldCodec<V>, the reader of its kind of value (how it is
// read from content, written for dumps and copied). The readers live above the object
// model, in platform/data/FieldCodec.h, for every kind content can hold; a file that
// describes fields includes that header.

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/TypeInfo.h"

namespace Platform {

// Specialised by platform/data/FieldCodec.h: static Read(const Json&, V&, ReadContext&),
// Write(const V&) -> Json and Clone(V& dst, const V& src, const CloneMap&).
template <typename V, typename Enable = void>
struct FieldCodec;

template <typename V>
concept HasFieldCodec = requires {
    sizeof(FieldCodec<V>);
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields) : _fields(fields) {}

    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        static_assert(HasFieldCodec<M>,
                      "no reader for this kind of field: include platform/data/FieldCodec.h");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](EngineObject& o, const Json& j, ReadContext& ctx) {
            return FieldCodec<M>::Read(j, static_cast<T&>(o).*member, ctx);
        };
        f.write = [member](const EngineObject& o) {
            return FieldCodec<M>::Write(static_cast<const T&>(o).*member);
        };
        f.clone = [member](EngineObject& dst, const EngineObject& src, const CloneMap& map) {
            FieldCodec<M>::Clone(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member,
                                 map);
        };
        // A later registration of the same name (a derived type shadowing its base) wins.
        std::erase_if(_fields, [&](const FieldInfo& e) { return e.name == f.name; });
        _fields.push_back(std::move(f));
        return *this;
    }

    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        std::vector<FieldInfo> baseFields;
        TypeBuilder<B> b(baseFields);
        B::Describe(b);
        for (auto& bf : baseFields) {
            // A field the derived type registered before pulling in its base shadows it.
            if (std::any_of(_fields.begin(), _fields.end(),
                            [&](const FieldInfo& e) { return e.name == bf.name; }))
                continue;
            // Base field accessors cast to B; our objects are Ts, which are Bs.
            FieldInfo f;
            f.name = bf.name;
            f.read = [r = bf.read](EngineObject& o, const Json& j, ReadContext& c) {
                return r(static_cast<EngineObject&>(static_cast<B&>(static_cast<T&>(o))), j, c);
            };
            f.write = [w = bf.write](const EngineObject& o) {
                return w(static_cast<const EngineObject&>(
                    static_cast<const B&>(static_cast<const T&>(o))));
            };
            f.clone = [cl = bf.clone](EngineObject& d, const EngineObject& s, const CloneMap& m) {
                cl(static_cast<EngineObject&>(static_cast<B&>(static_cast<T&>(d))),
                   static_cast<const EngineObject&>(
                       static_cast<const B&>(static_cast<const T&>(s))),
                   m);
            };
            _fields.push_back(std::move(f));
        }
        return *this;
    }

private:
    std::vector<FieldInfo>& _fields;
};

}  // namespace Platform
