/*
 * Reads plain values, vectors and rotations from JSON, reporting a value of the wrong kind instead
 * of converting it. Each reader sets its output only after the whole value has passed, so a
 * refused value leaves the field as it was. Vectors and rotations share ReadFloats, which sends
 * each element through the float reader, so the same range rule holds for them.
 */
#include "platform/data/FieldCodec.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace Platform {

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

bool FieldCodec<bool>::Read(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Error("expected a boolean, got " + JsonTypeName(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const Json& j, int& out, ReadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error("expected an integer, got " + JsonTypeName(j));
        return false;
    }
    // The JSON parser stores non-negative integers as unsigned, so each storage form has its own
    // check. Read as signed, 18446744073709551615 would turn into -1 and pass the range test.
    if (j.is_number_unsigned()) {
        auto v = j.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
            ctx.Error("integer " + std::to_string(v) + " is out of range");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ctx.Error("integer " + std::to_string(v) + " is out of range");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool FieldCodec<float>::Read(const Json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + JsonTypeName(j));
        return false;
    }
    double v = j.get<double>();
    // The limit lies a little under the largest float, about 3.4e38, so the cast below cannot
    // overflow. A value such as 3.2e38 is refused although a float could hold it.
    if (!std::isfinite(v) || std::abs(v) > 3.0e38) {
        ctx.Error("number is out of range");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool FieldCodec<std::string>::Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a string, got " + JsonTypeName(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

namespace {
// Needs exactly N elements and stops at the first bad one. By then the earlier elements are
// already in `out`, so callers pass a local array and copy it to the field only on success.
template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        ctx.Error("expected an array of " + std::to_string(N) + " numbers, got " +
                  (j.is_array() ? "an array of " + std::to_string(j.size()) : JsonTypeName(j)));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        ScopedPath p(ctx, static_cast<std::size_t>(i));
        if (!FieldCodec<float>::Read(j[i], out[i], ctx))
            return false;
    }
    return true;
}
}  // namespace

bool FieldCodec<glm::vec2>::Read(const Json& j, glm::vec2& out, ReadContext& ctx) {
    float v[2];
    if (!ReadFloats<2>(j, v, ctx))
        return false;
    out = {v[0], v[1]};
    return true;
}
bool FieldCodec<glm::vec3>::Read(const Json& j, glm::vec3& out, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats<3>(j, v, ctx))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}
bool FieldCodec<glm::vec4>::Read(const Json& j, glm::vec4& out, ReadContext& ctx) {
    float v[4];
    if (!ReadFloats<4>(j, v, ctx))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
// Takes three angles in degrees, not the four components of a quaternion.
bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats<3>(j, v, ctx))
        return false;
    out = QuatFromEulerDegrees({v[0], v[1], v[2]});
    return true;
}
// One rotation can be described by several sets of angles, so the angles written may differ from
// those that were read.
Json FieldCodec<glm::quat>::Write(const glm::quat& v) {
    glm::vec3 e = EulerDegreesFromQuat(v);
    return Json::array({e.x, e.y, e.z});
}

}  // namespace Platform
