#pragma once
// Field types of the physics components as content writes them, read through the type
// registry's own readers so a bad value is a content error naming the file and the JSON
// path like any other:
//   NotNegative<float> / NotNegative<glm::vec3>   a size, radius or mass; a negative
//                                                   number (or component) is refused
//   LayerMask   an unsigned 32-bit integer, -1 for every layer, or an array of layer
//               numbers ([0, 8, 9])
//   LayerPair   two layer numbers, [a, b]

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Physics.h"

namespace Platform {

template <>
struct FieldCodec<LayerMask> : SimpleClone<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, ReadContext& ctx);
    static Json Write(LayerMask v) { return v.value; }
};

// Two layers, for the pairs that do not collide.
struct LayerPair {
    int a = 0;
    int b = 0;
};

template <>
struct FieldCodec<LayerPair> : SimpleClone<LayerPair> {
    static bool Read(const Json& j, LayerPair& out, ReadContext& ctx);
    static Json Write(LayerPair v) { return Json::array({v.a, v.b}); }
};

}  // namespace Platform
