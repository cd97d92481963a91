#pragma once
// A size content may not make negative (a sprite's extent, a line's width). It reads,
// writes and converts as the plain value; a negative one in content is a content error
// at its JSON path.

#include <string>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/data/ReadContext.h"

namespace Platform {

template <typename V>
struct NonNegativeField {
    V value{};

    NonNegativeField() = default;
    NonNegativeField(V v) : value(v) {}  // NOLINT: reads as the plain value on purpose
    operator V() const { return value; }
    NonNegativeField& operator=(V v) {
        value = v;
        return *this;
    }
};

template <typename V>
struct FieldCodec<NonNegativeField<V>> : SimpleClone<NonNegativeField<V>> {
    static bool Read(const Json& j, NonNegativeField<V>& out, ReadContext& ctx) {
        V v{};
        if (!FieldCodec<V>::Read(j, v, ctx))
            return false;
        bool negative = false;
        if constexpr (std::is_arithmetic_v<V>) {
            negative = v < V(0);
        } else {
            for (int i = 0; i < V::length(); ++i)
                negative = negative || v[i] < 0.0f;
        }
        if (negative) {
            ctx.Error("must not be negative, got " + j.dump());
            return false;
        }
        out.value = v;
        return true;
    }
    static Json Write(const NonNegativeField<V>& v) { return FieldCodec<V>::Write(v.value); }
};

}  // namespace Platform
