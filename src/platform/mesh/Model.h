#pragma once
// A model: named parts, each a primitive placed in the model's space with a colour,
// combined into one mesh. A part may say where it goes under a named blend shape (its
// pose at weight 100); the model's blend shapes are the names its parts use, and at a
// weight in between every vertex of the part moves linearly between the two poses. So a
// squash, a blink or a jaw drop needs no artist's mesh.
//
//     {"type": "Model", "name": "Crate", "parts": [
//         {"name": "body", "primitive": "Box", "scale": [1, 0.6, 1],
//          "shapes": [{"name": "Squash", "scale": [1.2, 0.3, 1.2]}]},
//         {"name": "lid", "primitive": "Box", "position": [0, 0.35, 0], "scale": [1.1, 0.1, 1.1]}]}

#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/DataAsset.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Primitives.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

struct ModelPartPose {
    std::string name;  // the blend shape
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static constexpr auto Members() {
        return std::make_tuple(
            Member("name", &ModelPartPose::name), Member("position", &ModelPartPose::position),
            Member("rotation", &ModelPartPose::rotation), Member("scale", &ModelPartPose::scale));
    }
    static bool Check(const ModelPartPose& p, ReadContext& ctx);
};

struct ModelPart {
    std::string name;
    PrimitiveType primitive = PrimitiveType::None;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};
    std::vector<ModelPartPose> shapes;

    static constexpr auto Members() {
        return std::make_tuple(
            Member("name", &ModelPart::name), Member("primitive", &ModelPart::primitive),
            Member("position", &ModelPart::position), Member("rotation", &ModelPart::rotation),
            Member("scale", &ModelPart::scale), Member("color", &ModelPart::color),
            Member("shapes", &ModelPart::shapes));
    }
    static bool Check(const ModelPart& p, ReadContext& ctx);
};

template <>
struct FieldCodec<ModelPartPose> : RecordCodec<ModelPartPose> {};
template <>
struct FieldCodec<ModelPart> : RecordCodec<ModelPart> {};

// Part names must be unique: they are how shapes and animation find a part.
template <>
struct FieldCodec<std::vector<ModelPart>> {
    static bool Read(const Json& j, std::vector<ModelPart>& out, ReadContext& ctx);
    static Json Write(const std::vector<ModelPart>& v);
    static void Clone(std::vector<ModelPart>& dst, const std::vector<ModelPart>& src,
                      const CloneMap&) {
        dst = src;
    }
};

class Model : public DataAsset {
public:
    static void Describe(TypeBuilder<Model>& t);

    std::vector<ModelPart> parts;

    // The combined mesh with one blend shape per distinct pose name, in order of first use.
    Mesh Build() const;
    const ModelPart* FindPart(std::string_view name) const;
};

}  // namespace Platform
