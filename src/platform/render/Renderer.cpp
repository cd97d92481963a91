/*
 * Runs a frame from the first clear to the interface, and can copy the finished picture back.
 * Create loads the GL functions first, since the texture cache, world and effects renderers all
 * work through them, and returns null as soon as a step fails. Frame gathers the scene's items
 * once and hands the same context and items to the world and effects passes in turn. The size it
 * records at the end decides whether ReadPixels has anything to return.
 */
#include "platform/render/Renderer.h"

#include <chrono>

#include "platform/camera/Camera.h"
#include "platform/render/EffectsRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/WorldRenderer.h"

namespace Platform {

Renderer::Renderer(Key) {}

// Released in the reverse of the order Create made them, while `_gl` is still alive: the texture
// cache deletes its textures through it.
Renderer::~Renderer() {
    _effects.reset();
    _world.reset();
    _textures.reset();
}

std::unique_ptr<Renderer> Renderer::Create(const std::filesystem::path& contentDir,
                                           std::string& error) {
    auto r = std::make_unique<Renderer>(Key{});
    if (!r->_gl.Load(error))
        return nullptr;
    r->_textures = std::make_unique<TextureCache>(r->_gl, contentDir);
    r->_world = WorldRenderer::Create(r->_gl, error);
    if (!r->_world)
        return nullptr;
    r->_effects = EffectsRenderer::Create(r->_gl, error);
    if (!r->_effects)
        return nullptr;
    return r;
}

void Renderer::Frame(SceneManager& scenes, ServiceRegistry& services, glm::ivec2 pixelSize,
                     glm::ivec2 windowSize) {
    const auto start = std::chrono::steady_clock::now();
    _stats.Reset();
    if (pixelSize.x <= 0 || pixelSize.y <= 0 || windowSize.x <= 0 || windowSize.y <= 0) {
        _lastSize = glm::ivec2(0);  // nothing to read back either
        return;
    }
    const Camera* camera = Camera::Main(services);
    FrameContext frame{_gl, scenes, services, *_textures, pixelSize, windowSize, camera, _stats};

    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    _gl.Viewport(0, 0, pixelSize.x, pixelSize.y);
    // Clearing obeys the write masks, so a mask left off by an earlier frame would keep old depth
    // or colour on screen.
    _gl.DepthMask(GL_TRUE);
    _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4 background =
        camera ? camera->backgroundColor : glm::vec4(0.07f, 0.08f, 0.10f, 1.0f);
    _gl.ClearColor(background.r, background.g, background.b, 1.0f);
    _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    _items.Gather(scenes);
    if (camera) {
        _world->Draw(frame, _items);
        _effects->DrawWorldEffects(frame, _items);
        _effects->DrawScreenEffects(frame, _items);
    }
    // Runs without a camera too, so menus still appear over the plain background. The target and
    // viewport are set again because the passes above may have changed them.
    if (drawInterface) {
        _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        _gl.Viewport(0, 0, pixelSize.x, pixelSize.y);
        drawInterface(frame);
    }
    _lastSize = pixelSize;
    _stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const {
    if (_lastSize.x <= 0 || _lastSize.y <= 0)
        return false;
    size = _lastSize;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * size.y);
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    _gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first; with a height of 3, output row 0 is copied from source row
    // 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.data() + row * (size.y - 1 - y), row, rgba.data() + row * y);
    // Blending can leave any alpha in the framebuffer; the copy is made opaque so it looks as it
    // did on screen.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

}  // namespace Platform
