/*
 * Keeps two layers of material, a borrowed shared pointer and an owned private copy made on
 * demand, where the copy, once it exists, hides the shared one from drawing.
 */
#include "platform/mesh/MeshRenderer.h"

#include "platform/data/FieldCodec.h"

namespace Platform {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("material", &MeshRenderer::material);
}

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::SetSharedMaterial(Material* shared) {
    material = shared;
    // References handed out by GetMaterial() dangle from here on.
    _instance.reset();
}

Material& MeshRenderer::GetMaterial() {
    if (!_instance) {
        _instance = std::make_unique<Material>();
        if (material) {
            _instance->CopyValuesFrom(*material);
            _instance->SetName(material->Name() + " (Instance)");
        }
    }
    return *_instance;
}

}  // namespace Platform
