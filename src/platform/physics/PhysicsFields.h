#pragma once
// Field types of the physics components as content writes them, read through the type
// registry's own readers so a bad value is a content error naming the file and the JSON
// path like any other:
//   NonNegative<float> / NonNegative<glm::vec3>   a size, radius or mass; a negative
//                                                   number (or component) is refused
//   LayerMask   an unsigned 32-bit integer, -1 for every layer, or an array of layer
//               numbers ([0, 8, 9])
//   LayerPair   two layer numbers, [a, b]

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/physics/Physics.h"

namespace Platform {

// A value content may not make negative. It reads and converts as the plain value.
template <typename V>
class NonNegative {
public:
    NonNegative() = default;
    NonNegative(const V& v) : _value(v) {}
    NonNegative& operator=(const V& v) {
        _value = v;
        return *this;
    }
    operator const V&() const { return _value; }
    const V& Get() const { return _value; }

private:
    V _value{};
};

template <typename V>
struct FieldCodec<NonNegative<V>> : SimpleClone<NonNegative<V>> {
    static bool Read(const Json& j, NonNegative<V>& out, ReadContext& ctx) {
        V v{};
        if (!FieldCodec<V>::Read(j, v, ctx))
            return false;
        if constexpr (std::is_same_v<V, float>) {
            if (v < 0.0f) {
                ctx.Error("must not be negative, got " + j.dump());
                return false;
            }
        } else {
            for (int i = 0; i < V::length(); ++i) {
                if (v[i] < 0.0f) {
                    ScopedPath p(ctx, static_cast<std::size_t>(i));
                    ctx.Error("must not be negative, got " + j[i].dump());
                    return false;
                }
            }
        }
        out = v;
        return true;
    }
    static Json Write(const NonNegative<V>& v) { return FieldCodec<V>::Write(v.Get()); }
};

template <>
struct FieldCodec<LayerMask> : SimpleClone<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, ReadContext& ctx);
    static Json Write(LayerMask v) { return v.value; }
};

// Two layers, for the pairs that do not collide.
struct LayerPair {
    int a = 0;
    int b = 0;
};

template <>
struct FieldCodec<LayerPair> : SimpleClone<LayerPair> {
    static bool Read(const Json& j, LayerPair& out, ReadContext& ctx);
    static Json Write(LayerPair v) { return Json::array({v.a, v.b}); }
};

}  // namespace Platform
