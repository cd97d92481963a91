#pragma once
// What an object looks like: a unit primitive, a model, or a mesh made in code, with the
// weights (0..100) of the mesh's blend shapes. Content names the primitive or the model:
//
//     {"type": "MeshFilter", "model": "Crate", "blendShapeWeights": [{"name": "Squash", "weight":
//     40}]}
//
// A model wins over a primitive when content gives both.

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/data/Bounded.h"
#include "platform/mesh/IBlendShapeTarget.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Model.h"
#include "platform/mesh/Primitives.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

struct NamedBlendShapeWeight {
    std::string name;
    InRange<0, 100> weight{0.0f};

    static constexpr auto Members() {
        return std::make_tuple(Member("name", &NamedBlendShapeWeight::name),
                               Member("weight", &NamedBlendShapeWeight::weight));
    }
    static bool Check(const NamedBlendShapeWeight& w, ReadContext& ctx);
};
template <>
struct FieldCodec<NamedBlendShapeWeight> : RecordCodec<NamedBlendShapeWeight> {};

class MeshFilter : public Component, public IBlendShapeTarget {
public:
    static void Describe(TypeBuilder<MeshFilter>& t);

    PrimitiveType mesh = PrimitiveType::None;
    Model* model = nullptr;
    std::vector<NamedBlendShapeWeight> blendShapeWeights;

    // The mesh shown: the one set in code, else the model's, else the primitive's; null
    // for none. Shared with every filter that shows the same model or primitive.
    std::shared_ptr<const Mesh> SharedMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void SetPrimitive(PrimitiveType type);
    void SetModel(Model* model);

    int BlendShapeCount() const;
    // Weights by name, clamped to 0..100. A name the mesh lacks is warned about once per
    // filter and name, and reads as 0.
    void SetBlendShapeWeight(std::string_view name, float weight);
    float GetBlendShapeWeight(std::string_view name) const;
    // By index in the mesh's shapes (what an animator binds once and sets every frame): -1
    // for a name the mesh lacks; a bad index reads 0 and is ignored when set.
    int BlendShapeIndex(std::string_view name) const override;
    float BlendShapeWeight(int index) const override;
    void SetBlendShapeWeight(int index, float weight) override;
    // One weight per shape of the mesh, in the mesh's order: what the renderer blends by.
    std::vector<float> BlendShapeWeights() const;

    // Weights content gives for shapes the mesh lacks are warned about here, once.
    void Awake() override;

private:
    bool KnowsShape(std::string_view name) const;

    std::shared_ptr<const Mesh> _custom;
    mutable std::shared_ptr<const Mesh> _resolved;
    mutable PrimitiveType _resolvedPrimitive = PrimitiveType::None;
    mutable const Model* _resolvedModel = nullptr;
    mutable std::set<std::string, std::less<>> _warned;
};

}  // namespace Platform
