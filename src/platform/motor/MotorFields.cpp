#include "platform/motor/MotorFields.h"

#include <string>

#include <fmt/format.h>

#include "platform/physics/PhysicsFields.h"

namespace Platform {

namespace {

bool ReadLength(const Json& j, float& out, ReadContext& ctx, float most) {
    float v = 0.0f;
    if (!FieldCodec<float>::Read(j, v, ctx))
        return false;
    if (v < 0.0f || v > most) {
        ctx.Error(fmt::format("must be in 0..{:g}, got {}", most, j.dump()));
        return false;
    }
    out = v;
    return true;
}

}  // namespace

bool FieldCodec<MotorSettings>::Read(const Json& j, MotorSettings& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of motor settings, got " + JsonTypeName(j));
        return false;
    }
    MotorSettings s = out;
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        ScopedPath at(ctx, std::string_view(key));
        if (key == "skinWidth")
            ok &= ReadLength(value, s.skinWidth, ctx, 1.0f);
        else if (key == "maxStableSlopeAngle")
            ok &= ReadLength(value, s.maxStableSlopeAngle, ctx, 90.0f);
        else if (key == "maxStepHeight")
            ok &= ReadLength(value, s.maxStepHeight, ctx, 100.0f);
        else if (key == "groundProbeDistance")
            ok &= ReadLength(value, s.groundProbeDistance, ctx, 100.0f);
        else if (key == "recoverySearchHeight")
            ok &= ReadLength(value, s.recoverySearchHeight, ctx, 100.0f);
        else if (key == "collidableLayers")
            ok &= FieldCodec<LayerMask>::Read(value, s.collidableLayers, ctx);
        else if (key == "maxSlideIterations") {
            int n = 0;
            if (!FieldCodec<int>::Read(value, n, ctx)) {
                ok = false;
            } else if (n < 1 || n > 16) {
                ctx.Error("must be in 1..16, got " + value.dump());
                ok = false;
            } else {
                s.maxSlideIterations = n;
            }
        } else {
            ctx.Error("unknown motor setting \"" + key + "\"");
            ok = false;
        }
    }
    if (ok)
        out = s;
    return ok;
}

Json FieldCodec<MotorSettings>::Write(const MotorSettings& v) {
    return Json{{"skinWidth", v.skinWidth},
                {"maxStableSlopeAngle", v.maxStableSlopeAngle},
                {"maxStepHeight", v.maxStepHeight},
                {"groundProbeDistance", v.groundProbeDistance},
                {"maxSlideIterations", v.maxSlideIterations},
                {"recoverySearchHeight", v.recoverySearchHeight},
                {"collidableLayers", v.collidableLayers.value}};
}

}  // namespace Platform
