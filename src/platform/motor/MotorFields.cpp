/*
 * Converts motor settings between JSON and the struct, checking each value's range on the way in.
 * Reading works on a copy that replaces the caller's settings only when every key passed, and a
 * new setting needs a branch in Read as well as an entry in Write.
 */
#include "platform/motor/MotorFields.h"

#include <string>

#include "platform/data/Bounded.h"
#include "platform/physics/PhysicsFields.h"

namespace Platform {

bool FieldCodec<MotorSettings>::Read(const Json& j, MotorSettings& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of motor settings, got " + JsonTypeName(j));
        return false;
    }
    // Starts from the caller's values, so settings the object leaves out keep them.
    MotorSettings s = out;
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        ScopedPath at(ctx, std::string_view(key));
        // `&=` still runs each read after an earlier failure, so one pass checks every key.
        if (key == "skinWidth")
            ok &= ReadChecked<InRange<0, 1>>(value, s.skinWidth, ctx);
        else if (key == "maxStableSlopeAngle")
            ok &= ReadChecked<InRange<0, 90>>(value, s.maxStableSlopeAngle, ctx);
        else if (key == "maxStepHeight")
            ok &= ReadChecked<InRange<0, 100>>(value, s.maxStepHeight, ctx);
        else if (key == "groundProbeDistance")
            ok &= ReadChecked<InRange<0, 100>>(value, s.groundProbeDistance, ctx);
        else if (key == "recoverySearchHeight")
            ok &= ReadChecked<InRange<0, 100>>(value, s.recoverySearchHeight, ctx);
        else if (key == "collidableLayers")
            ok &= FieldCodec<LayerMask>::Read(value, s.collidableLayers, ctx);
        else if (key == "maxSlideIterations")
            ok &= ReadChecked<InRange<1, 16, int>>(value, s.maxSlideIterations, ctx);
        else {
            ctx.Error("unknown motor setting \"" + key + "\"");
            ok = false;
        }
    }
    // All or nothing: {"skinWidth": 0.03, "maxStepHeight": 200} fails on 200, above 100, and
    // leaves `out` with its old skinWidth too.
    if (ok)
        out = s;
    return ok;
}

// Writes every setting, defaults included, with the layers as the mask's raw value.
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
