#pragma once
// Tuning fields that content must keep within bounds. Each reads, writes and converts
// like the plain value; a value outside its bounds in content is an error at its JSON
// path (at the component's own path for a vector) instead of a value the code would have
// to guess about. Code may set anything: the components clamp where a value outside
// would break what they do.
//
//     NotNegative<float> lifetime = 1.0f;     // a lifetime, a size, a mass, a count
//     NotNegative<glm::vec3> size{glm::vec3(1.0f)};  // each component 0 or more
//     InRange<0, 360> angle{90.0f};           // an opening angle, an intensity
//     InRange<1, 16, int> iterations{4};
//     float t = lifetime;                     // reads as the value itself
//
// Records that keep plain numbers check them with ReadChecked<NotNegative<float>>(...).

#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "platform/data/FieldCodec.h"
#include "platform/data/ReadContext.h"

namespace Platform {

// Bounds of the fields below: whether a number holds and what the error says otherwise.
struct NotNegativeBounds {
    template <typename S>
    static bool Holds(S v) {
        return v >= S(0);
    }
    static std::string Expected() { return "must not be negative"; }
};

// Whole-number bounds: a float template argument needs clang 18, and the fuzz build is
// clang 14 (every bound so far is whole anyway).
template <int Min, int Max>
struct RangeBounds {
    static_assert(Min <= Max);
    template <typename S>
    static bool Holds(S v) {
        return v >= S(Min) && v <= S(Max);
    }
    static std::string Expected() { return fmt::format("must be within {}..{}", Min, Max); }
};

// V is a number or a glm vector (whose every component must hold).
template <typename V, typename Bounds>
struct Bounded {
    V value{};

    Bounded() = default;
    Bounded(const V& v) : value(v) {}  // NOLINT: reads as the plain value on purpose
    Bounded& operator=(const V& v) {
        value = v;
        return *this;
    }
    operator V() const { return value; }
    const V& Get() const { return value; }
};

template <typename V>
using NotNegative = Bounded<V, NotNegativeBounds>;
template <int Min, int Max, typename V = float>
using InRange = Bounded<V, RangeBounds<Min, Max>>;

template <typename V, typename Bounds>
struct FieldCodec<Bounded<V, Bounds>> : SimpleClone<Bounded<V, Bounds>> {
    static bool Read(const Json& j, Bounded<V, Bounds>& out, ReadContext& ctx) {
        V v{};
        if (!FieldCodec<V>::Read(j, v, ctx))
            return false;
        if constexpr (std::is_arithmetic_v<V>) {
            if (!Bounds::Holds(v)) {
                ctx.Error(Bounds::Expected() + ", got " + j.dump());
                return false;
            }
        } else {
            for (int i = 0; i < V::length(); ++i) {
                if (!Bounds::Holds(v[i])) {
                    ScopedPath p(ctx, static_cast<std::size_t>(i));
                    ctx.Error(Bounds::Expected() + ", got " + j[i].dump());
                    return false;
                }
            }
        }
        out.value = v;
        return true;
    }
    static Json Write(const Bounded<V, Bounds>& v) { return FieldCodec<V>::Write(v.value); }
};

// Reads `j` into the plain `out` with the check of the bounded field B; `out` is left as
// it was when the value is refused.
template <typename B, typename V>
bool ReadChecked(const Json& j, V& out, ReadContext& ctx) {
    B checked = out;
    if (!FieldCodec<B>::Read(j, checked, ctx))
        return false;
    out = checked.value;
    return true;
}

}  // namespace Platform
