#pragma once
// The one registry of component and data-asset types: type name → factory, field name
// → member. The scene loader, Instantiate and the debugging dumps all go through it,
// so a field registered here is loadable, copyable and visible at once.
//
// A type registers itself in its .cpp:
//
//     void GameManager::Describe(Platform::TypeBuilder<GameManager>& t) {
//         t.Field("autoPauseOnLoseFocus", &GameManager::autoPauseOnLoseFocus);
//     }
//     PLATFORM_REGISTER_TYPE(GameManager, "GameManager");
//
// Derived types pull in their base's fields with t.Base<BaseDisplay>(). A type may also
// register named operations, which content calls by name (clip events, OnDie):
//
//     t.Operation("OnDie", &EnemyShooter::OnDie);
//
// and platform/data/Operations.h calls them on an object's components.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/DataAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace Platform {

using Json = nlohmann::json;

// A problem in a content file: the file, the JSON path of the value ("/objects/0/name"),
// the line when the parser knows it, and what is wrong.
struct ContentError {
    std::string file;
    std::string path;
    int line = 0;
    std::string message;
    std::string ToString() const;
};

// Maps the objects and components of an original tree to their copies.
class CloneMap {
public:
    void Add(const EngineObject* from, EngineObject* to) { _map[from] = to; }
    EngineObject* Find(const EngineObject* from) const {
        auto it = _map.find(from);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const EngineObject*, EngineObject*> _map;
};

// What a field reader needs: where it is (for errors), how to reach assets, and a
// place to queue reference look-ups that can only run once the whole file is built.
class ReadContext {
public:
    ReadContext(std::string file, std::vector<ContentError>& errors, const AssetRegistry* assets)
        : _file(std::move(file)), _errors(errors), _assets(assets) {}

    const std::string& File() const { return _file; }
    const AssetRegistry* Assets() const { return _assets; }

    void Push(std::string_view segment) { _path.emplace_back(segment); }
    void Push(std::size_t index) { _path.push_back(std::to_string(index)); }
    void Pop() { _path.pop_back(); }
    std::string Path() const;
    void Error(std::string message);
    bool Failed() const { return _errorCount > 0; }

    // Resolves an object path of the file being read ("Canvas/Overlay"); set by the
    // loader for the tree being built.
    std::function<GameObject*(std::string_view)> resolveObject;
    // Runs the queued look-ups; each records its own errors with the path it was read at.
    void Defer(std::function<void(ReadContext&)> fixup);
    void RunDeferred();

private:
    std::string _file;
    std::vector<ContentError>& _errors;
    const AssetRegistry* _assets;
    std::vector<std::string> _path;
    struct Pending {
        std::vector<std::string> path;
        std::function<void(ReadContext&)> fn;
    };
    std::vector<Pending> _deferred;
    int _errorCount = 0;
};

struct ScopedPath {
    ReadContext& ctx;
    template <typename S>
    ScopedPath(ReadContext& c, S segment) : ctx(c) {
        ctx.Push(segment);
    }
    ~ScopedPath() { ctx.Pop(); }
};

// ---- enum names ---------------------------------------------------------------------
template <typename E>
struct EnumNames {
    static std::span<const std::string_view> Names() { return {}; }
};
#define PLATFORM_ENUM_NAMES(E, ...)                                    \
    template <>                                                        \
    struct Platform::EnumNames<E> {                                    \
        static std::span<const std::string_view> Names() {             \
            static constexpr std::string_view names[] = {__VA_ARGS__}; \
            return names;                                              \
        }                                                              \
    }

template <typename E>
std::string EnumName(E value) {
    auto names = EnumNames<E>::Names();
    auto i = static_cast<std::size_t>(value);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<long long>(value));
}

// ---- field codecs -------------------------------------------------------------------
std::string JsonTypeName(const Json& j);

template <typename V, typename Enable = void>
struct FieldCodec;

template <typename V>
struct SimpleClone {
    static void Clone(V& dst, const V& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : SimpleClone<bool> {
    static bool Read(const Json& j, bool& out, ReadContext& ctx);
    static Json Write(bool v) { return v; }
};
template <>
struct FieldCodec<int> : SimpleClone<int> {
    static bool Read(const Json& j, int& out, ReadContext& ctx);
    static Json Write(int v) { return v; }
};
template <>
struct FieldCodec<float> : SimpleClone<float> {
    static bool Read(const Json& j, float& out, ReadContext& ctx);
    static Json Write(float v) { return v; }
};
template <>
struct FieldCodec<std::string> : SimpleClone<std::string> {
    static bool Read(const Json& j, std::string& out, ReadContext& ctx);
    static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<glm::vec2> : SimpleClone<glm::vec2> {
    static bool Read(const Json& j, glm::vec2& out, ReadContext& ctx);
    static Json Write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<glm::vec3> : SimpleClone<glm::vec3> {
    static bool Read(const Json& j, glm::vec3& out, ReadContext& ctx);
    static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<glm::vec4> : SimpleClone<glm::vec4> {
    static bool Read(const Json& j, glm::vec4& out, ReadContext& ctx);
    static Json Write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> : SimpleClone<glm::quat> {
    static bool Read(const Json& j, glm::quat& out, ReadContext& ctx);
    static Json Write(const glm::quat& v);
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : SimpleClone<E> {
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        auto names = EnumNames<E>::Names();
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == s) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            std::string known;
            for (auto n : names)
                known += (known.empty() ? "" : ", ") + std::string(n);
            ctx.Error("unknown value \"" + s + "\"" +
                      (known.empty() ? std::string() : " (expected one of " + known + ")"));
            return false;
        }
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            if (!names.empty() && (v < 0 || v >= static_cast<long long>(names.size()))) {
                ctx.Error("value " + std::to_string(v) + " is out of range");
                return false;
            }
            out = static_cast<E>(v);
            return true;
        }
        ctx.Error("expected a name or an integer, got " + JsonTypeName(j));
        return false;
    }
    static Json Write(E v) {
        auto names = EnumNames<E>::Names();
        auto i = static_cast<std::size_t>(v);
        if (i < names.size())
            return std::string(names[i]);
        return static_cast<long long>(v);
    }
};

// A reference to an object (Ref<GameObject>) or to a component or interface on an
// object (Ref<T>) of the same file, written as the object's path.
std::string DescribeType(const std::type_info& t);

template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected an object path or null, got " + JsonTypeName(j));
            return false;
        }
        std::string path = j.get<std::string>();
        Ref<T>* target = &out;
        ctx.Defer([target, path](ReadContext& c) {
            GameObject* o = c.resolveObject ? c.resolveObject(path) : nullptr;
            if (!o) {
                c.Error("dangling reference: no object \"" + path + "\"");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                target->Reset(o);
            } else {
                T* comp = o->GetComponent<T>();
                if (!comp) {
                    c.Error("dangling reference: object \"" + path + "\" has no " +
                            DescribeType(typeid(T)));
                    return;
                }
                target->Reset(comp);
            }
        });
        return true;
    }
    static Json Write(const Ref<T>& v) {
        T* t = v.Get();
        if (!t)
            return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return t->Path();
        } else {
            auto* c = dynamic_cast<Component*>(t);
            return c ? Json(c->GetGameObject().Path()) : Json(nullptr);
        }
    }
    static void Clone(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        T* t = src.Get();
        if (!t) {
            dst.Reset();
            return;
        }
        const EngineObject* eo = nullptr;
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            eo = t;
        } else {
            eo = dynamic_cast<const EngineObject*>(t);
        }
        if (EngineObject* copy = map.Find(eo)) {
            if constexpr (std::is_base_of_v<EngineObject, T>) {
                dst.Reset(static_cast<T*>(copy));
            } else {
                dst.Reset(dynamic_cast<T*>(copy));
            }
        } else {
            dst = src;
        }
    }
};

// A data asset by name.
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> : SimpleClone<T*> {
    static bool Read(const Json& j, T*& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected a data asset name or null, got " + JsonTypeName(j));
            return false;
        }
        std::string name = j.get<std::string>();
        T** target = &out;
        ctx.Defer([target, name](ReadContext& c) {
            DataAsset* a = c.Assets() ? c.Assets()->Find(name) : nullptr;
            if (!a) {
                c.Error("dangling reference: no data asset \"" + name + "\"");
                return;
            }
            T* t = dynamic_cast<T*>(a);
            if (!t) {
                c.Error("data asset \"" + name + "\" is not a " + DescribeType(typeid(T)));
                return;
            }
            *target = t;
        });
        return true;
    }
    static Json Write(T* v) { return v ? Json(v->Name()) : Json(nullptr); }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const Json& j, std::vector<V>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array, got " + JsonTypeName(j));
            return false;
        }
        // Sized first: deferred reference fix-ups keep pointers to the elements.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ScopedPath p(ctx, i);
            ok = FieldCodec<V>::Read(j[i], out[i], ctx) && ok;
        }
        return ok;
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<V>::Write(e));
        return a;
    }
    static void Clone(std::vector<V>& dst, const std::vector<V>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            FieldCodec<V>::Clone(dst[i], src[i], map);
    }
};

// ---- types ---------------------------------------------------------------------------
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
// component of an object (OnDie).
struct OperationInfo {
    std::string name;
    std::function<void(EngineObject&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isAsset = false;
    std::function<std::unique_ptr<EngineObject>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    std::unique_ptr<Component> CreateComponent() const;
    std::unique_ptr<DataAsset> CreateAsset() const;
};

template <typename T>
class TypeBuilder {
public:
    TypeBuilder(std::vector<FieldInfo>& fields, std::vector<OperationInfo>& operations)
        : _fields(fields), _operations(operations) {}

    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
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

    // A member function without arguments, called by name (virtual ones dispatch as usual).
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

class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <typename T>
    bool Register(std::string name) {
        static_assert(std::is_base_of_v<EngineObject, T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->isAsset = std::is_base_of_v<DataAsset, T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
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
    std::vector<const TypeInfo*> All() const;

private:
    bool Add(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)
#define PLATFORM_REGISTER_TYPE(Type, Name)                                       \
    [[maybe_unused]] static const bool PLATFORM_CONCAT(kRegistered_, __LINE__) = \
        ::Platform::TypeRegistry::Global().Register<Type>(Name)

// Every registered field of an object as JSON (for dumps and debugging).
Json WriteFields(const EngineObject& object, const TypeInfo& type);

}  // namespace Platform
