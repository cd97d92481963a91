#pragma once
// TypeBuilder: what a type's Describe fills in when the type registers.
//
//     void GameManager::Describe(Platform::TypeBuilder<GameManager>& t) {
//         t.Field("autoPauseOnLoseFocus", &GameManager::autoPauseOnLoseFocus);
//     }
//
// Derived types pull in their base's fields with t.Base<BaseDisplay>(). A type may also
// offer operations without arguments that content calls by name (clip events, OnDie),
// through platform/scene/Operations.h:
//
//     t.Operation("OnDie", &EnemyShooter::OnDie);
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
    TypeBuilder(std::vector<FieldInfo>& fields, std::vector<OperationInfo>& operations)
        : _fields(fields), _operations(operations) {}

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
        if constexpr (std::is_same_v<M, float>) {
            f.floatValue = [member](EngineObject& o) { return &(static_cast<T&>(o).*member); };
        }
        // A later registration of the same name (a derived type shadowing its base) wins.
        std::erase_if(_fields, [&](const FieldInfo& e) { return e.name == f.name; });
        _fields.push_back(std::move(f));
        return *this;
    }

    // A field whose value must also pass `check` once read (a file it names must be in
    // the content): the check reports its own error at the field's path and returns false
    // to refuse the value.
    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member, bool (*check)(const M&, ReadContext&)) {
        Field(std::move(name), member);
        auto read = std::move(_fields.back().read);
        _fields.back().read = [read = std::move(read), member, check](
                                  EngineObject& o, const Json& j, ReadContext& ctx) {
            return read(o, j, ctx) && check(static_cast<T&>(o).*member, ctx);
        };
        return *this;
    }

    // A member function without arguments, called by name (a virtual one dispatches as
    // usual). A later registration of the same name wins, as for fields.
    template <typename Owner>
    TypeBuilder& Operation(std::string name, void (Owner::*function)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        std::erase_if(_operations, [&](const OperationInfo& e) { return e.name == name; });
        _operations.push_back(
            {std::move(name), [function](EngineObject& o) { (static_cast<T&>(o).*function)(); }});
        return *this;
    }

    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        std::vector<FieldInfo> baseFields;
        std::vector<OperationInfo> baseOperations;
        TypeBuilder<B> b(baseFields, baseOperations);
        B::Describe(b);
        for (auto& bo : baseOperations) {
            if (std::any_of(_operations.begin(), _operations.end(),
                            [&](const OperationInfo& e) { return e.name == bo.name; }))
                continue;
            _operations.push_back(
                {bo.name, [c = bo.call](EngineObject& o) {
                     c(static_cast<EngineObject&>(static_cast<B&>(static_cast<T&>(o))));
                 }});
        }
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
            if (bf.floatValue) {
                f.floatValue = [v = bf.floatValue](EngineObject& o) {
                    return v(static_cast<EngineObject&>(static_cast<B&>(static_cast<T&>(o))));
                };
            }
            _fields.push_back(std::move(f));
        }
        return *this;
    }

private:
    std::vector<FieldInfo>& _fields;
    std::vector<OperationInfo>& _operations;
};

}  // namespace Platform
