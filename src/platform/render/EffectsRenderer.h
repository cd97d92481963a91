#pragma once
// What is drawn over the world's meshes: lines, particles, vision cones, outlines,
// world-space sprites, then the full-screen vignette and the off-screen marker arrows.

#include <memory>
#include <string>

#include "platform/render/FrameItems.h"
#include "platform/render/Renderer.h"

namespace Platform {

class EffectsRenderer {
public:
    static std::unique_ptr<EffectsRenderer> Create(const Gl& gl, std::string& error);
    ~EffectsRenderer();

    // In the world's pass, with its depth buffer.
    void DrawWorldEffects(const FrameContext& frame, const FrameItems& items);
    // Full-screen, after the world: vignette, off-screen arrows.
    void DrawScreenEffects(const FrameContext& frame, const FrameItems& items);

private:
    struct Impl;
    explicit EffectsRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
