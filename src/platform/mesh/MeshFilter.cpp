/*
 * Decides which mesh an object shows and stores its blend shape weights. SharedMesh picks the
 * source and remembers the result, and the shape methods go through it, so they follow a change of
 * mesh. Weights are kept by name rather than index, so they survive such a change; the index forms
 * translate to a name first. KnowsShape guards the named access and issues the warnings.
 */
#include "platform/mesh/MeshFilter.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/mesh/MeshCache.h"
#include "platform/object/ServiceRegistry.h"

namespace Platform {

bool NamedBlendShapeWeight::Check(const NamedBlendShapeWeight& w, ReadContext& ctx) {
    bool ok = true;
    if (w.name.empty()) {
        ctx.Error("a blend shape weight needs the \"name\" of its shape");
        ok = false;
    }
    return ok;
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh)
        .Field("model", &MeshFilter::model)
        .Field("blendShapeWeights", &MeshFilter::blendShapeWeights);
}

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() const {
    if (_custom)
        return _custom;
    // Fields are public: rebuild when content or code has pointed them elsewhere.
    if (_resolved && _resolvedModel == model && _resolvedPrimitive == mesh)
        return _resolved;
    // The pair records what _resolved was made from. Only the pointer and the enum are compared,
    // so editing a model in place does not trigger a rebuild.
    _resolvedModel = model;
    _resolvedPrimitive = mesh;
    // A dormant object skips the service lookup and builds a private mesh, which it keeps until
    // either field changes.
    MeshCache* cache = GetGameObject().IsDormant() ? nullptr : Services().Find<MeshCache>();
    if (model) {
        _resolved = cache ? cache->ForModel(*model) : std::make_shared<const Mesh>(model->Build());
    } else if (mesh != PrimitiveType::None) {
        _resolved =
            cache ? cache->Primitive(mesh) : std::make_shared<const Mesh>(MakePrimitive(mesh));
    } else {
        _resolved = nullptr;
    }
    return _resolved;
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> m) {
    // Passing null drops the custom mesh and brings back the model or primitive.
    _custom = std::move(m);
}

void MeshFilter::SetPrimitive(PrimitiveType type) {
    _custom = nullptr;
    // The model outranks the primitive, so it has to go for the new type to show.
    model = nullptr;
    mesh = type;
}

void MeshFilter::SetModel(Model* m) {
    _custom = nullptr;
    // The primitive is left alone, so a null model falls back to it.
    model = m;
}

void MeshFilter::Awake() {
    for (const auto& w : blendShapeWeights)
        KnowsShape(w.name);
}

int MeshFilter::BlendShapeCount() const {
    auto m = SharedMesh();
    return m ? static_cast<int>(m->blendShapes.size()) : 0;
}

bool MeshFilter::KnowsShape(std::string_view name) const {
    auto m = SharedMesh();
    if (m && m->BlendShapeIndex(name) >= 0)
        return true;
    // insert reports true only for a new name, which limits the warning to one per name. Having no
    // mesh at all also ends here.
    if (_warned.insert(std::string(name)).second) {
        Log::Warning("MeshFilter on \"{}\" has no blend shape \"{}\"", GetGameObject().Path(),
                     name);
    }
    return false;
}

void MeshFilter::SetBlendShapeWeight(std::string_view name, float weight) {
    if (!KnowsShape(name))
        return;
    weight = std::clamp(weight, 0.0f, 100.0f);
    for (auto& w : blendShapeWeights) {
        if (w.name == name) {
            w.weight = weight;
            return;
        }
    }
    // The first weight set for a shape that has no entry yet.
    blendShapeWeights.push_back({std::string(name), weight});
}

float MeshFilter::GetBlendShapeWeight(std::string_view name) const {
    if (!KnowsShape(name))
        return 0.0f;
    for (const auto& w : blendShapeWeights) {
        if (w.name == name)
            return w.weight;
    }
    return 0.0f;
}

int MeshFilter::BlendShapeIndex(std::string_view name) const {
    auto m = SharedMesh();
    return m ? m->BlendShapeIndex(name) : -1;
}

float MeshFilter::BlendShapeWeight(int index) const {
    auto m = SharedMesh();
    if (!m || index < 0 || index >= static_cast<int>(m->blendShapes.size()))
        return 0.0f;
    // The index belongs to the mesh shown now, so it is turned into a name before the stored list
    // is searched.
    return GetBlendShapeWeight(m->blendShapes[static_cast<std::size_t>(index)].name);
}

void MeshFilter::SetBlendShapeWeight(int index, float weight) {
    auto m = SharedMesh();
    if (!m || index < 0 || index >= static_cast<int>(m->blendShapes.size()))
        return;
    SetBlendShapeWeight(m->blendShapes[static_cast<std::size_t>(index)].name, weight);
}

std::vector<float> MeshFilter::BlendShapeWeights() const {
    auto m = SharedMesh();
    std::vector<float> out(m ? m->blendShapes.size() : 0, 0.0f);
    if (!m)
        return out;
    for (const auto& w : blendShapeWeights) {
        // Shapes without an entry keep 0, and entries the current mesh does not know are skipped
        // without a warning.
        int i = m->BlendShapeIndex(w.name);
        if (i >= 0)
            out[static_cast<std::size_t>(i)] = std::clamp(w.weight.value, 0.0f, 100.0f);
    }
    return out;
}

}  // namespace Platform
