#pragma once
// MotorSettings as content writes it: an object with any of the settings' names,
// {"skinWidth": 0.03, "maxStableSlopeAngle": 45, "collidableLayers": [0, 8]}; the rest keep
// their defaults. Lengths may not be negative, the slope limit is 0..90 degrees, the slide
// count 1..16, and an unknown name is an error, each naming the file and the JSON path.

#include "platform/data/FieldCodec.h"
#include "platform/motor/CharacterMotor.h"

namespace Platform {

template <>
struct FieldCodec<MotorSettings> : SimpleClone<MotorSettings> {
    static bool Read(const Json& j, MotorSettings& out, ReadContext& ctx);
    static Json Write(const MotorSettings& v);
};

}  // namespace Platform
