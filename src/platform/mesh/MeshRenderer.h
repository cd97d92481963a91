#pragma once
// Draws its object's MeshFilter with a material. `material` in content names a shared
// Material asset; GetMaterial() gives the renderer a private instance on first call (a
// copy of the shared one), which it keeps until another shared material is set, so one
// enemy can fade without fading them all.

#include <memory>

#include "platform/mesh/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class MeshRenderer : public Component {
public:
    static void Describe(TypeBuilder<MeshRenderer>& t);
    MeshRenderer();
    ~MeshRenderer() override;

    Material* material = nullptr;  // the shared material (content: an asset name)

    Material* SharedMaterial() const { return material; }
    // Swaps the shared material (a dead enemy's grey); drops this renderer's instance.
    void SetSharedMaterial(Material* shared);
    // This renderer's own material, made from the shared one the first time it is asked for.
    Material& GetMaterial();
    bool HasMaterialInstance() const { return _instance != nullptr; }
    // What to draw with: the instance when there is one, else the shared material (null:
    // the renderer's default).
    const Material* RenderMaterial() const { return _instance ? _instance.get() : material; }

private:
    std::unique_ptr<Material> _instance;
};

}  // namespace Platform
