#pragma once
// A float content must keep within [Min, Max] (an opening angle, an intensity). It reads,
// writes and converts as a plain float; a value outside is a content error at its JSON
// path. Code may set anything: the components clamp where a value outside would break
// what the renderer draws.

#include "platform/data/FieldCodec.h"
#include "platform/data/ReadContext.h"

namespace Platform {

// Whole-number bounds: a float template argument needs clang 18, and the fuzz build is
// clang 14 (every bound so far is whole anyway).
template <int Min, int Max>
struct InRange {
    float value = Min;

    InRange() = default;
    InRange(float v) : value(v) {}  // NOLINT: reads as the plain value on purpose
    operator float() const { return value; }
    InRange& operator=(float v) {
        value = v;
        return *this;
    }
};

template <int Min, int Max>
struct FieldCodec<InRange<Min, Max>> : SimpleClone<InRange<Min, Max>> {
    static bool Read(const Json& j, InRange<Min, Max>& out, ReadContext& ctx) {
        float v = 0.0f;
        if (!FieldCodec<float>::Read(j, v, ctx))
            return false;
        if (!(v >= Min && v <= Max)) {
            ctx.Error("must be within " + Json(static_cast<float>(Min)).dump() + ".." +
                      Json(static_cast<float>(Max)).dump() + ", got " + j.dump());
            return false;
        }
        out.value = v;
        return true;
    }
    static Json Write(const InRange<Min, Max>& v) { return v.value; }
};

}  // namespace Platform
