#pragma once
// The world's meshes: every active MeshRenderer with a MeshFilter of the running
// scenes, lit by one directional light with a shadow map and a hemispheric ambient,
// fogged towards the background. Draws are instanced by mesh and material.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/FrameItems.h"
#include "platform/render/Renderer.h"

namespace Platform {

// Towards the sun: from above, over the viewer's left shoulder, so shadows fall ahead and
// to the right, where the player reads them.
inline const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.55f));

class WorldRenderer {
public:
    static std::unique_ptr<WorldRenderer> Create(const Gl& gl, std::string& error);
    ~WorldRenderer();

    void Draw(const FrameContext& frame, const FrameItems& items);

private:
    struct Impl;
    explicit WorldRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
