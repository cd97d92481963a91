/*
 * Gives each kind of field a codec that reads it from JSON, writes it back and clones it. A Read
 * that returns false has already reported the problem through the context. References to objects
 * and assets are read in two steps: Read checks the form and defers a fix-up that holds the
 * field's address, and the fix-up looks up the target and sets the field. A true result therefore
 * does not yet mean that the target exists, and the field must stay at its address until the
 * fix-ups have run.
 */
#pragma once
// The readers: how each kind of field value is read from content JSON (with errors at
// its JSON path), written back for dumps and copied by Instantiate. TypeBuilder::Field
// binds a member to the reader of its kind; a file that describes fields includes this.
//
// Kinds: bool, int, float, std::string, glm::vec2/3/4, glm::quat (Euler degrees), enums
// (by the names PLATFORM_ENUM_NAMES gives them, or their number), Ref<T> to an object or
// to a component or interface on one (an object path of the same file), T* to a data
// asset (by name), and std::vector of any of them.

#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/DataAsset.h"
#include "platform/data/EnumNames.h"
#include "platform/data/NameInMessage.h"
#include "platform/data/ReadContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

// "a string", "an array", ... for messages.
std::string JsonTypeName(const Json& j);

// Plain assignment that ignores the clone map, for kinds that hold no reference to a scene object.
// Asset pointers use it too, so a copy shares its original's asset.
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

// An enum without registered names has an empty name list: a string is then refused, and an
// integer is taken without a check.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : SimpleClone<E> {
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        auto names = EnumNames<E>::Names();
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == s) {
                    // The index is not the value when the numbers have gaps: with None, Win, Lose
                    // at 0, 100, 101, "Win" is found at index 1 and gives 100.
                    out = static_cast<E>(EnumValueAt<E>(i));
                    return true;
                }
            }
            std::string known;
            for (auto n : names)
                known += (known.empty() ? "" : ", ") + std::string(n);
            ctx.Error("unknown value " + Quoted(s) +
                      (known.empty() ? std::string() : " (expected one of " + known + ")"));
            return false;
        }
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            // The number must be that of a named value. With the numbers 0, 100, 101, the input
            // 100 passes and 1 is refused, since it is an index and not a value.
            if (!names.empty() && EnumIndexOf(static_cast<E>(v)) >= names.size()) {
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
        auto i = EnumIndexOf(v);
        if (i < names.size())
            return std::string(names[i]);
        // A value without a name is written as its number. Read takes that number back only if the
        // enum has no names at all.
        return static_cast<long long>(v);
    }
};

// A reference to an object (Ref<GameObject>) or to a component or interface on an
// object (Ref<T>) of the same file, written as the object's path.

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
        // The fix-up holds its own copy of the path, as it may run after this call has returned,
        // but only the address of the field.
        ctx.Defer([target, path](ReadContext& c) {
            // Without a resolver the path counts as dangling. On this error and the next one the
            // field keeps the value it had.
            GameObject* o = c.resolveObject ? c.resolveObject(path) : nullptr;
            if (!o) {
                c.Error("dangling reference: no object " + Quoted(path));
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                target->Reset(o);
            } else {
                T* comp = o->GetComponent<T>();
                if (!comp) {
                    c.Error("dangling reference: object " + Quoted(path) + " has no " +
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
            // T may be an interface unrelated to Component, so the cast goes through the real type
            // of the target to reach the object that carries it. A target that is not a component
            // is written as null.
            auto* c = dynamic_cast<Component*>(t);
            return c ? Json(c->GetGameObject().Path()) : Json(nullptr);
        }
    }
    // Keeps references inside a copied tree within the copy: if A refers to B and both are copied,
    // the copy of A refers to the copy of B.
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
            // The map is searched by EngineObject, which an interface T does not derive from, so
            // its target has to be cast first.
            eo = dynamic_cast<const EngineObject*>(t);
        }
        if (EngineObject* copy = map.Find(eo)) {
            if constexpr (std::is_base_of_v<EngineObject, T>) {
                dst.Reset(static_cast<T*>(copy));
            } else {
                // The way back to an interface needs the real type of the copy as well; a
                // static_cast would not compile here.
                dst.Reset(dynamic_cast<T*>(copy));
            }
        } else {
            // The target was not copied along, so the copy refers to the same object as the
            // original.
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
            // A context without assets makes the name dangling. The field is set only after both
            // the name and the type have been checked.
            DataAsset* a = c.Assets() ? c.Assets()->Find(name) : nullptr;
            if (!a) {
                c.Error("dangling reference: no data asset " + Quoted(name));
                return;
            }
            T* t = dynamic_cast<T*>(a);
            if (!t) {
                c.Error("data asset " + Quoted(name) + " is not a " + DescribeType(typeid(T)));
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
    // Once the array check has passed, the old elements are gone even if a new one is refused. A
    // refused int, for example, stays at the 0 that resize gave it.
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
            // Read stands to the left of && so that it runs even after a failure: with bad
            // elements 0 and 2, both are reported in one pass.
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
    // Each element goes through its own codec, so references in a list are redirected one by one.
    // The resize cuts or extends `dst` first, which gives each source element a slot to be cloned
    // into.
    static void Clone(std::vector<V>& dst, const std::vector<V>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            FieldCodec<V>::Clone(dst[i], src[i], map);
    }
};

}  // namespace Platform
