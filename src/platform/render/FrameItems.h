#pragma once
// What one frame draws, gathered in one walk over the running scenes: the live
// components of every kind the renderer knows, in scene order.

#include <vector>

namespace Platform {

class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class VisionCone;
class Outline;
class SpriteRenderer;
class OffScreenMarker;
class PostProcessVolume;
class SceneManager;

struct FrameItems {
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<VisionCone*> visionCones;
    std::vector<Outline*> outlines;
    std::vector<SpriteRenderer*> sprites;
    std::vector<OffScreenMarker*> markers;
    std::vector<PostProcessVolume*> volumes;

    // Refills every list from `scenes` (keeping the lists' memory).
    void Gather(SceneManager& scenes);
};

}  // namespace Platform
