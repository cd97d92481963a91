#pragma once
// NotNegative<V>: a tuning field that content may not set below zero (a lifetime, a delay,
// a count). It reads and converts like a plain V, and a negative value in content is an
// error at its JSON path instead of a value the code would have to guess about.
//
//     NotNegative<float> lifetime = 1.0f;
//     float t = lifetime;          // reads as the value itself

#include <string>

#include "platform/data/FieldCodec.h"

namespace Platform {

template <typename V>
struct NotNegative {
    V value{};

    NotNegative() = default;
    NotNegative(V v) : value(v) {}
    NotNegative& operator=(V v) {
        value = v;
        return *this;
    }
    operator V() const { return value; }
};

template <typename V>
struct FieldCodec<NotNegative<V>> : SimpleClone<NotNegative<V>> {
    static bool Read(const Json& j, NotNegative<V>& out, ReadContext& ctx) {
        V v{};
        if (!FieldCodec<V>::Read(j, v, ctx))
            return false;
        if (v < V{}) {
            ctx.Error("must not be negative, got " + j.dump());
            return false;
        }
        out.value = v;
        return true;
    }
    static Json Write(const NotNegative<V>& v) { return FieldCodec<V>::Write(v.value); }
};

}  // namespace Platform
