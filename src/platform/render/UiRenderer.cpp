/*
 * Draws a frame's interface with OpenGL. Draw has the batcher fill _mesh, Upload sends changed
 * atlas rows and the frame's vertices and indices to the GPU, and a loop then issues the runs in
 * the order they were built. Upload has to follow the build, because building can add glyphs and
 * sprite pages. One shader, one vertex array and two texture units (0 for sprites, 1 for glyphs)
 * serve the whole mesh, so only the matrix, the depth test and the sprite page change between
 * runs.
 */
#include "platform/render/UiRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

// Locations 0 to 3 must match the attribute calls in Create. Both spaces share this program and
// differ only in uToClip.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform mat4 uToClip;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = aGlyph;
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
)";

// Sprites are tinted; glyphs take the colour and use the atlas's coverage as
// alpha. Both are sampled, so no texture read sits in a branch.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 sprite = texture(uSprites, vUv) * vColor;
    vec4 glyph = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    fragColor = mix(sprite, glyph, step(0.5, vGlyph));
}
)";

// Leaves the new texture bound on the active unit. `pixels` must hold size.x * size.y tightly
// packed texels, one byte a channel.
GLuint MakeTexture(const Gl& gl, GLint internalFormat, GLenum format, glm::ivec2 size,
                   const void* pixels) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    // GL's default minifying filter reads mipmaps, and none are made here: without this line the
    // texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, GL_UNSIGNED_BYTE,
                  pixels);
    return t;
}

}  // namespace

// The batcher keeps references to both atlases, so the class must go on declaring them before it.
// GL objects are left to Create, which can report a failure.
UiRenderer::UiRenderer(Key, const Gl& gl, const std::filesystem::path& contentDir)
    : _gl(gl), _sprites(contentDir), _batcher(_sprites, _glyphs) {}

std::unique_ptr<UiRenderer> UiRenderer::Create(const Gl& gl,
                                               const std::filesystem::path& contentDir,
                                               std::string& error) {
    auto r = std::make_unique<UiRenderer>(Key{}, gl, contentDir);
    if (!r->_shader.Build(gl, "interface", kVertex, kFragment, error))
        return nullptr;
    r->_toClip = r->_shader.Uniform("uToClip");
    // Uniform calls act on the program in use, so Use comes first. The sampler units stay with the
    // program and are set just this once.
    r->_shader.Use();
    gl.Uniform1i(r->_shader.Uniform("uSprites"), 0);
    gl.Uniform1i(r->_shader.Uniform("uGlyphs"), 1);

    gl.GenVertexArrays(1, &r->_vao);
    gl.GenBuffers(1, &r->_vbo);
    gl.GenBuffers(1, &r->_ebo);
    gl.BindVertexArray(r->_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, r->_vbo);
    // Bound while the vertex array is, which records it. The attribute pointers below likewise
    // record the buffer bound to GL_ARRAY_BUFFER.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->_ebo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attribute = [&](GLuint index, GLint count, std::size_t offset) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 1, offsetof(UiVertex, glyph));
    gl.BindVertexArray(0);
    return r;
}

// A failed Create also ends here, with handles still 0, hence the tests.
UiRenderer::~UiRenderer() {
    if (_vao)
        _gl.DeleteVertexArrays(1, &_vao);
    if (_vbo)
        _gl.DeleteBuffers(1, &_vbo);
    if (_ebo)
        _gl.DeleteBuffers(1, &_ebo);
    if (_glyphTexture)
        _gl.DeleteTextures(1, &_glyphTexture);
    if (!_pageTextures.empty())
        _gl.DeleteTextures(static_cast<GLsizei>(_pageTextures.size()), _pageTextures.data());
}

void UiRenderer::Draw(const FrameContext& frame) {
    UiSystem* ui = frame.services.Find<UiSystem>();
    if (!ui)
        return;
    UiView view;
    view.windowSize = glm::vec2(frame.windowSize);
    view.pixelSize = glm::vec2(frame.pixelSize);
    if (frame.camera) {
        view.hasCamera = true;
        view.worldToClip = frame.camera->ProjectionMatrix() * frame.camera->WorldToCameraMatrix();
    }
    Draw(*ui, view, frame.stats);
}

// Brings the GPU copies up to date with the atlases and _mesh, and leaves _vao bound for the draw
// loop. Textures are bound on whichever unit is active, so the caller binds its own afterwards.
void UiRenderer::Upload() {
    const Gl& gl = _gl;
    // Rows are packed without padding; GL's default of 4 would misread a one-byte-per-texel page
    // whose width is not a multiple of 4.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int first = 0, last = 0;
    if (!_glyphTexture) {
        const glm::ivec2 size(_glyphs.PageSize());
        _glyphTexture = MakeTexture(gl, GL_R8, GL_RED, size, _glyphs.Pixels().data());
        // The whole page has just gone up, so the pending rows are taken and dropped rather than
        // sent again next frame.
        _glyphs.TakeDirtyRows(first, last);
    } else if (_glyphs.TakeDirtyRows(first, last)) {
        gl.BindTexture(GL_TEXTURE_2D, _glyphTexture);
        gl.TexSubImage2D(
            GL_TEXTURE_2D, 0, 0, first, _glyphs.PageSize(), last - first, GL_RED, GL_UNSIGNED_BYTE,
            _glyphs.Pixels().data() +
                static_cast<std::size_t>(first) * static_cast<std::size_t>(_glyphs.PageSize()));
    }
    for (int i = 0; i < _sprites.PageCount(); ++i) {
        SpriteAtlas::Page& page = _sprites.PageAt(i);
        // _pageTextures runs parallel to the atlas's pages: the texture at index i belongs to page
        // i, and new pages are appended in order.
        if (i >= static_cast<int>(_pageTextures.size())) {
            _pageTextures.push_back(
                MakeTexture(gl, GL_RGBA8, GL_RGBA, page.size, page.rgba.data()));
            // First at the height and last at 0 is the empty range, which the test below reads as
            // nothing to send.
            page.dirtyFirst = page.size.y;
            page.dirtyLast = 0;
            continue;
        }
        if (page.dirtyFirst >= page.dirtyLast)
            continue;
        gl.BindTexture(GL_TEXTURE_2D, _pageTextures[static_cast<std::size_t>(i)]);
        // Only rows from dirtyFirst up to, not including, dirtyLast are sent. With 4 bytes a
        // texel, row 10 of a page 1024 wide starts at byte 40960.
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyFirst, page.size.x,
                         page.dirtyLast - page.dirtyFirst, GL_RGBA, GL_UNSIGNED_BYTE,
                         page.rgba.data() + static_cast<std::size_t>(page.dirtyFirst) *
                                                static_cast<std::size_t>(page.size.x) * 4);
        page.dirtyFirst = page.size.y;
        page.dirtyLast = 0;
    }

    const std::size_t vertexBytes = _mesh.vertices.size() * sizeof(UiVertex);
    const std::size_t indexBytes = _mesh.indices.size() * sizeof(std::uint32_t);
    // This also restores _ebo, whose binding belongs to the vertex array. GL_ARRAY_BUFFER does
    // not, so _vbo is bound by hand.
    gl.BindVertexArray(_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Grown, never shrunk: a menu's size changes little from frame to frame.
    if (vertexBytes > _vboBytes) {
        // At least doubled, so slow growth does not reallocate each frame: from 40000 bytes, a
        // need of 50000 gives 80000 and a need of 100000 gives 100000.
        _vboBytes = std::max(vertexBytes, _vboBytes * 2);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr,
                      GL_DYNAMIC_DRAW);
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes),
                     _mesh.vertices.data());
    if (indexBytes > _eboBytes) {
        _eboBytes = std::max(indexBytes, _eboBytes * 2);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboBytes), nullptr,
                      GL_DYNAMIC_DRAW);
    }
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                     _mesh.indices.data());
}

void UiRenderer::Draw(UiSystem& ui, const UiView& view, RenderStats& stats) {
    _batcher.Build(ui, view, _mesh);
    // Nothing is uploaded either; rows marked dirty wait for a frame that draws.
    if (_mesh.draws.empty())
        return;
    Upload();
    const Gl& gl = _gl;
    _shader.Use();
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, _glyphTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    // Alpha is accumulated instead of being scaled twice: 0.5 over a stored 0.5 leaves 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    // Panels test depth against the world but do not write it, so among themselves the build order
    // decides what is on top.
    gl.DepthMask(GL_FALSE);
    const glm::mat4 screen =
        glm::ortho(0.0f, view.pixelSize.x, 0.0f, view.pixelSize.y, -1.0f, 1.0f);
    // Values no run can have, so the first run sets its matrix and binds its page.
    int boundPage = -2;
    int boundSpace = -1;
    for (const UiDraw& d : _mesh.draws) {
        if (d.indexCount == 0)
            continue;
        const int space = d.world ? 1 : 0;
        if (space != boundSpace) {
            // World panels hide behind what stands in front of them; the screen is on
            // top.
            if (d.world) {
                gl.Enable(GL_DEPTH_TEST);
                gl.DepthFunc(GL_LEQUAL);
            } else {
                gl.Disable(GL_DEPTH_TEST);
            }
            gl.UniformMatrix4fv(_toClip, 1, GL_FALSE,
                                glm::value_ptr(d.world ? view.worldToClip : screen));
            boundSpace = space;
        }
        // A run of glyphs alone has page -1. The shader samples both textures regardless, so page
        // 0 stands in and its colour is discarded.
        const int page = std::max(d.page, 0);
        if (page != boundPage && page < static_cast<int>(_pageTextures.size())) {
            gl.BindTexture(GL_TEXTURE_2D, _pageTextures[static_cast<std::size_t>(page)]);
            boundPage = page;
        }
        // The offset is in bytes: firstIndex 12 becomes 48.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(d.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += d.indexCount / 3;
    }
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
}

}  // namespace Platform
