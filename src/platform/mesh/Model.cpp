/*
 * Checks the parts read from content and bakes them into a single mesh with blend shapes. Reading
 * runs the per-record checks first, then compares names across the whole list. Build() relies on
 * what those checks establish: each part has a primitive, and a part poses a given shape at most
 * once. It works in two passes, first collecting the shape names, then appending the parts and
 * filling in their offsets.
 */
#include "platform/mesh/Model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {

// The product applies right to left: scale, then rotate, then translate, so scale acts along the
// primitive's own axes.
glm::mat4 Placement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

}  // namespace

bool ModelPartPose::Check(const ModelPartPose& p, ReadContext& ctx) {
    if (p.name.empty()) {
        ctx.Error("a pose needs the \"name\" of its blend shape");
        return false;
    }
    return true;
}

bool ModelPart::Check(const ModelPart& p, ReadContext& ctx) {
    bool ok = true;
    if (p.name.empty()) {
        ctx.Error("a part needs a \"name\"");
        ok = false;
    }
    if (p.primitive == PrimitiveType::None) {
        ScopedPath path(ctx, "primitive");
        ctx.Error("a part needs a \"primitive\" (Box, Sphere, Capsule, Cylinder, Cone or Plane)");
        ok = false;
    }
    // Compares each pair once and reports it at the later pose. Two poses of one name would write
    // the same delta slots in Build(), and the last would win.
    for (std::size_t i = 0; i < p.shapes.size(); ++i) {
        for (std::size_t k = 0; k < i; ++k) {
            if (p.shapes[k].name == p.shapes[i].name) {
                ScopedPath a(ctx, "shapes");
                ScopedPath b(ctx, i);
                ctx.Error("the part has a second pose for blend shape \"" + p.shapes[i].name +
                          "\"");
                ok = false;
            }
        }
    }
    return ok;
}

bool FieldCodec<std::vector<ModelPart>>::Read(const Json& j, std::vector<ModelPart>& out,
                                              ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected an array, got " + JsonTypeName(j));
        return false;
    }
    out.clear();
    out.resize(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ScopedPath p(ctx, i);
        if (!FieldCodec<ModelPart>::Read(j[i], out[i], ctx)) {
            // A failed part has its errors recorded already, so its name isn't compared, but the
            // loop goes on to report the other parts' errors in the same read.
            ok = false;
            continue;
        }
        for (std::size_t k = 0; k < i; ++k) {
            if (out[k].name == out[i].name) {
                ScopedPath n(ctx, "name");
                ctx.Error("a second part named \"" + out[i].name + "\"");
                ok = false;
                break;
            }
        }
    }
    return ok;
}

Json FieldCodec<std::vector<ModelPart>>::Write(const std::vector<ModelPart>& v) {
    Json a = Json::array();
    for (const auto& part : v)
        a.push_back(FieldCodec<ModelPart>::Write(part));
    return a;
}

void Model::Describe(TypeBuilder<Model>& t) {
    t.Field("parts", &Model::parts);
}

// The pointer goes into `parts`, so it is good only until that vector changes.
const ModelPart* Model::FindPart(std::string_view name) const {
    for (const auto& p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

Mesh Model::Build() const {
    Mesh mesh;
    std::vector<std::string> shapeNames;
    for (const auto& part : parts) {
        for (const auto& pose : part.shapes) {
            if (std::find(shapeNames.begin(), shapeNames.end(), pose.name) == shapeNames.end())
                shapeNames.push_back(pose.name);
        }
    }
    // The shapes must exist before the first Append: the deltas below are written by index and
    // never sized here.
    for (const auto& name : shapeNames)
        mesh.blendShapes.push_back({name, {}, {}});

    for (const auto& part : parts) {
        const Mesh primitive = MakePrimitive(part.primitive);
        const std::size_t first = mesh.vertices.size();
        mesh.Append(primitive, Placement(part.position, part.rotation, part.scale), part.color);
        for (const auto& pose : part.shapes) {
            // The part's vertices as they lie in the pose, less where they lie at rest.
            Mesh posed;
            // A pose is a full placement in model space, not an offset from the rest one. The
            // colour goes unused, since only positions and normals are read from `posed`.
            posed.Append(primitive, Placement(pose.position, pose.rotation, pose.scale),
                         glm::vec4(1.0f));
            BlendShape& shape = mesh.blendShapes[mesh.BlendShapeIndex(pose.name)];
            for (std::size_t i = 0; i < posed.vertices.size(); ++i) {
                // Both meshes come from the same primitive, so vertex i matches first + i. A unit
                // box scaled to 0.6 high has its top at 0.3; posed at 0.3 high it is at 0.15, a
                // delta of -0.15.
                shape.deltaVertices[first + i] = posed.vertices[i] - mesh.vertices[first + i];
                shape.deltaNormals[first + i] = posed.normals[i] - mesh.normals[first + i];
            }
        }
    }
    return mesh;
}

}  // namespace Platform
