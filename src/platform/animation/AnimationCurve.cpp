/*
 * Builds float curves on a one-component Keyframes, from code or from content JSON, and writes
 * them back as JSON. The constructor keeps the keys it can and warns about the others, while Read
 * is all or nothing: the output's keys are replaced only when everything read was good.
 */
#include "platform/animation/AnimationCurve.h"

#include <cmath>

#include "platform/data/ContentJson.h"
#include "platform/log/Log.h"

namespace Platform {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys, Interpolation interpolation)
    : _keys(1, interpolation) {
    for (const Keyframe& k : keys) {
        // A NaN slope (kSmooth) goes on as a null pointer, so Keyframes works that side out from
        // the neighbouring keys.
        const bool in = !std::isnan(k.inSlope);
        const bool out = !std::isnan(k.outSlope);
        if (!_keys.Append(k.time, &k.value, in ? &k.inSlope : nullptr, out ? &k.outSlope : nullptr))
            Log::Warning(
                "AnimationCurve: key at {} s dropped (keys must be finite and in "
                "strictly ascending time)",
                k.time);
    }
}

Keyframe AnimationCurve::Key(std::size_t index) const {
    return {_keys.Time(index), _keys.Value(index)[0], _keys.InSlope(index)[0],
            _keys.OutSlope(index)[0]};
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a curve ({\"keys\": [[time, value], ...]}), got " + JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"keys", "interpolation"}, ctx);
    Interpolation interpolation = Interpolation::Cubic;
    bool ok = true;
    if (const Json* i = Member(j, "interpolation")) {
        ScopedPath p(ctx, "interpolation");
        ok = FieldCodec<Interpolation>::Read(*i, interpolation, ctx);
    }
    Keyframes keys(1, interpolation);
    if (const Json* k = Member(j, "keys")) {
        ScopedPath p(ctx, "keys");
        // ReadKeys stands left of the && so that it still runs, and adds its own errors, when the
        // interpolation was already bad.
        ok = Keyframes::ReadKeys(*k, keys, ctx) && ok;
    } else {
        ctx.Error("missing \"keys\" (the curve's keys, [time, value] each)");
        ok = false;
    }
    if (ok)
        out._keys = std::move(keys);
    return ok;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v) {
    return Json{{"interpolation", EnumName(v.GetInterpolation())}, {"keys", v.Keys().WriteKeys()}};
}

}  // namespace Platform
