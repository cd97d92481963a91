#pragma once
// The renderer: draws a frame of the running scenes into the current GL context. The
// world first (meshes, lights and shadows, effects, post-processing), then the
// interface through `drawInterface`, which the interface renderer sets. It reads only
// plain data (cameras, mesh renderers, effects); nothing it does changes the game.
//
// The context must be current when it is made, for every frame and when it is destroyed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FrameItems.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderStats.h"

namespace Platform {

class Camera;
class SceneManager;
class ServiceRegistry;
class TextureCache;
class WorldRenderer;
class EffectsRenderer;

// What a frame draws into and with.
struct FrameContext {
    const Gl& gl;
    SceneManager& scenes;
    ServiceRegistry& services;
    TextureCache& textures;
    glm::ivec2 pixelSize;   // the drawable surface, in pixels (the viewport)
    glm::ivec2 windowSize;  // window units: what the pointer and the interface measure in
    const Camera* camera;   // the main camera; null when the scenes have none
    RenderStats& stats;
};

class Renderer {
public:
    // Null when the context lacks what the renderer needs (version, functions, a shader
    // that does not build); `error` then says what, in one line.
    static std::unique_ptr<Renderer> Create(const std::filesystem::path& contentDir,
                                            std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame of `scenes` onto the default framebuffer. A surface of zero size
    // (a minimised window) draws nothing.
    void Frame(SceneManager& scenes, ServiceRegistry& services, glm::ivec2 pixelSize,
               glm::ivec2 windowSize);

    // Draws the interface above the world, after the post-processing pass.
    std::function<void(const FrameContext&)> drawInterface;

    const RenderStats& Stats() const { return _stats; }
    const Gl& GL() const { return _gl; }
    TextureCache& Textures() { return *_textures; }

    // The last frame drawn, RGBA rows from the top; false when nothing was drawn yet.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const;

private:
    struct Key {};

public:
    explicit Renderer(Key);

private:
    Gl _gl;
    RenderStats _stats;
    glm::ivec2 _lastSize{0};
    FrameItems _items;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<EffectsRenderer> _effects;
};

}  // namespace Platform
