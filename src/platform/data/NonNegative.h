#pragma once
// NonNegative<V>: a tuning field that content may not set below zero (a lifetime, a delay,
// a count). It reads and converts like a plain V, and a negative value in content is an
// error at its JSON path instead of a value the code would have to guess about.
//
//     NonNegative<float> lifetime = 1.0f;
//     float t = lifetime;          // reads as the value itself

#include <string>

#include "platform/data/FieldCodec.h"

namespace Platform {

template <typename V>
struct NonNegative {
    V value{};

    NonNegative() = default;
    NonNegative(V v) : value(v) {}
    NonNegative& operator=(V v) {
        value = v;
        return *this;
    }
    operator V() const { return value; }
};

template <typename V>
struct FieldCodec<NonNegative<V>> : SimpleClone<NonNegative<V>> {
    static bool Read(const Json& j, NonNegative<V>& out, ReadContext& ctx) {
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
    static Json Write(const NonNegative<V>& v) { return FieldCodec<V>::Write(v.value); }
};

}  // namespace Platform
