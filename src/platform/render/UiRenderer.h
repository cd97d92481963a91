#pragma once
// UiRenderer: draws the interface over the world each frame: the world-space
// panels through the camera (behind what stands in front of them), then the
// screen-space canvases on top. UiBatcher builds the triangles; this uploads
// them, the sprite pages and the glyph page, and issues one draw call per run
// of one sprite page.
//
// The GL context must be current when it is made, for every frame and when it
// is destroyed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/Gl.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiMesh.h"

namespace Platform {

struct FrameContext;
struct RenderStats;
class UiSystem;

class UiRenderer {
public:
    // Null when the interface's shader does not build; `error` then says why, in
    // one line.
    static std::unique_ptr<UiRenderer> Create(const Gl& gl, const std::filesystem::path& contentDir,
                                              std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The renderer's interface hook: the UiSystem of the frame's services, seen
    // by its main camera.
    void Draw(const FrameContext& frame);
    void Draw(UiSystem& ui, const UiView& view, RenderStats& stats);

    SpriteAtlas& Sprites() { return _sprites; }
    FontAtlas& Glyphs() { return _glyphs; }
    // What the last frame drew.
    const UiMesh& LastMesh() const { return _mesh; }

private:
    struct Key {};

public:
    UiRenderer(Key, const Gl& gl, const std::filesystem::path& contentDir);

private:
    void Upload();

    const Gl& _gl;
    SpriteAtlas _sprites;
    FontAtlas _glyphs;
    UiBatcher _batcher;
    UiMesh _mesh;
    Shader _shader;
    GLint _toClip = -1;
    GLuint _vao = 0, _vbo = 0, _ebo = 0;
    std::size_t _vboBytes = 0, _eboBytes = 0;
    GLuint _glyphTexture = 0;
    std::vector<GLuint> _pageTextures;
};

}  // namespace Platform
