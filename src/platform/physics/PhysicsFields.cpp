/*
 * Reads layer masks and layer pairs from JSON content, reporting bad values through the
 * ReadContext. Both readers check single layer numbers with one shared helper, and write to the
 * output only once the whole value has proved valid, so a failed read leaves it as it was.
 */
#include "platform/physics/PhysicsFields.h"

namespace Platform {

namespace {

// Only integers are taken, so 3.0 is refused. The range check keeps the shift in the mask reader
// within 32 bits.
bool ReadLayer(const Json& j, int& out, ReadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error("expected a layer number (0..31), got " + JsonTypeName(j));
        return false;
    }
    const long long v = j.get<long long>();
    if (v < 0 || v >= kLayerCount) {
        ctx.Error("layer " + std::to_string(v) + " is not in 0..31");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        const long long v = j.is_number_unsigned()
                                ? static_cast<long long>(j.get<unsigned long long>())
                                : j.get<long long>();
        if (v == -1) {
            out = LayerMask::All();
            return true;
        }
        if (v < 0 || v > 0xFFFFFFFFll) {
            ctx.Error(
                "a layer mask is a 32-bit set of layers (0..4294967295, or -1 for all), got " +
                std::to_string(v));
            return false;
        }
        out.value = static_cast<std::uint32_t>(v);
        return true;
    }
    if (j.is_array()) {
        LayerMask m = LayerMask::None();
        bool ok = true;
        // Reading goes on after a bad entry so that each one is reported with its own index. [0,
        // 8, 9] gives 1 + 256 + 512 = 769, and a repeated layer changes nothing.
        for (std::size_t i = 0; i < j.size(); ++i) {
            ScopedPath p(ctx, i);
            int layer = 0;
            if (ReadLayer(j[i], layer, ctx))
                m.value |= 1u << layer;
            else
                ok = false;
        }
        if (ok)
            out = m;
        return ok;
    }
    ctx.Error("expected a layer mask (an integer, or an array of layer numbers), got " +
              JsonTypeName(j));
    return false;
}

bool FieldCodec<LayerPair>::Read(const Json& j, LayerPair& out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 2) {
        ctx.Error("expected two layer numbers [a, b], got " +
                  (j.is_array() ? "an array of " + std::to_string(j.size()) : JsonTypeName(j)));
        return false;
    }
    LayerPair p;
    bool ok = true;
    {
        ScopedPath at(ctx, std::size_t{0});
        // ReadLayer stands before ok so that it always runs; the other way round, a bad first
        // number would hide an error in the second.
        ok = ReadLayer(j[0], p.a, ctx) && ok;
    }
    {
        ScopedPath at(ctx, std::size_t{1});
        ok = ReadLayer(j[1], p.b, ctx) && ok;
    }
    if (ok)
        out = p;
    return ok;
}

}  // namespace Platform
