/*
 * Sorts active components into one list per kind for drawing. Each call starts from empty lists
 * and appends in the order the walk meets the components. The lists hold plain pointers that own
 * nothing, so an entry is good only while its component lives, and Gather has to run again to pick
 * up changes in the scenes.
 */
#include "platform/render/FrameItems.h"

#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/effects/VisionCone.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/SpriteRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SceneWalk.h"

namespace Platform {

void FrameItems::Gather(SceneManager& scenes) {
    meshes.clear();
    lines.clear();
    particles.clear();
    visionCones.clear();
    outlines.clear();
    sprites.clear();
    markers.clear();
    volumes.clear();
    VisitActiveObjects(scenes, [&](GameObject& object) {
        for (auto& c : object.Components()) {
            Component* component = c.get();
            if (!component->IsActiveAndEnabled())
                continue;
            // The first matching type wins, so a component lands in at most one list, and a class
            // derived from one of these kinds is listed with its base. Components of other kinds
            // are passed over.
            if (auto* m = dynamic_cast<MeshRenderer*>(component))
                meshes.push_back(m);
            else if (auto* l = dynamic_cast<LineRenderer*>(component))
                lines.push_back(l);
            else if (auto* p = dynamic_cast<ParticleSystem*>(component))
                particles.push_back(p);
            else if (auto* v = dynamic_cast<VisionCone*>(component))
                visionCones.push_back(v);
            else if (auto* o = dynamic_cast<Outline*>(component))
                outlines.push_back(o);
            else if (auto* s = dynamic_cast<SpriteRenderer*>(component))
                sprites.push_back(s);
            else if (auto* k = dynamic_cast<OffScreenMarker*>(component))
                markers.push_back(k);
            else if (auto* u = dynamic_cast<PostProcessVolume*>(component))
                volumes.push_back(u);
        }
    });
}

}  // namespace Platform
