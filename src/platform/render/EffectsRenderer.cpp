/*
 * Draws the translucent effects of a frame in two passes: vision cones, sprites, lines and
 * particles in the world, then the vignette and off-screen markers on the screen. The Add methods
 * turn items into coloured, textured triangles in one shared vertex list, with a list of draws
 * that says which texture covers which range. Nothing reaches the GPU until Flush uploads the
 * vertices, issues the draws and empties both lists. Blend, depth and stencil state must therefore
 * be set before Flush, not merely before the Add calls, and stay in place until it returns.
 */
#include "platform/render/EffectsRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/effects/VisionCone.h"
#include "platform/mesh/SpriteRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/EffectsShaders.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

namespace {

// The member types must match the attribute sizes given in Build: three, four and two floats.
struct EffectVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 uv;
};

// A run of consecutive vertices that share a texture; first and count are in vertices, not
// triangles or bytes.
struct EffectDraw {
    GLuint texture = 0;
    std::size_t first = 0;
    std::size_t count = 0;
};

// Cache keys of the textures made here. They must differ from one another and from the names of
// loaded textures, or a lookup would return the wrong image.
constexpr const char* kParticleTexture = "__particle";
constexpr const char* kConeTexture = "__vision_cone";
constexpr const char* kArrowTexture = "__arrow";

}  // namespace

struct EffectsRenderer::Impl {
    const Gl& gl;
    Shader shader, vignette;
    GLuint vao = 0, buffer = 0, emptyVao = 0;
    // Size of the GPU buffer in bytes, not in vertices.
    std::size_t capacity = 0;
    std::vector<EffectVertex> vertices;
    std::vector<EffectDraw> draws;

    explicit Impl(const Gl& g) : gl(g) {}
    // Handles stay 0 until Build creates them, so an Impl whose Build failed early deletes nothing
    // it does not have.
    ~Impl() {
        if (vao)
            gl.DeleteVertexArrays(1, &vao);
        if (emptyVao)
            gl.DeleteVertexArrays(1, &emptyVao);
        if (buffer)
            gl.DeleteBuffers(1, &buffer);
    }

    bool Build(std::string& error) {
        using namespace EffectsShaders;
        // Shaders come first: if either fails, no vertex array or buffer has been made yet.
        if (!shader.Build(gl, "effects", kVertex, kFragment, error) ||
            !vignette.Build(gl, "vignette", kVignetteVertex, kVignetteFragment, error))
            return false;
        gl.GenVertexArrays(1, &vao);
        gl.GenVertexArrays(1, &emptyVao);
        gl.GenBuffers(1, &buffer);
        gl.BindVertexArray(vao);
        // Must be bound before the attribute pointers are set, as each pointer call records the
        // current array buffer in the vertex array.
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
        gl.BindVertexArray(0);
        return true;
    }

    // Starts a draw with `texture` unless the last one already uses it.
    void Begin(GLuint texture) {
        // Compares with the last draw alone, because blending depends on order: textures A, B, A
        // give three draws, and merging the two A runs would change what covers what.
        if (draws.empty() || draws.back().texture != texture)
            draws.push_back({texture, vertices.size(), 0});
    }
    // Corners go round the edge and are split along the 0–2 diagonal. Begin must have been called
    // since the last Flush, as the count is added to the last draw.
    void Quad(const glm::vec3 (&p)[4], const glm::vec4 (&c)[4], const glm::vec2 (&uv)[4]) {
        for (int i : {0, 1, 2, 0, 2, 3})
            vertices.push_back({p[i], c[i], uv[i]});
        draws.back().count += 6;
    }
    void Triangle(const EffectVertex& a, const EffectVertex& b, const EffectVertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        draws.back().count += 3;
    }

    void Flush(const glm::mat4& viewProjection, RenderStats& stats) {
        // Begin may have opened a draw that received no vertices, so the draws are cleared here
        // too; a leftover would carry its old start into the next batch.
        if (vertices.empty()) {
            draws.clear();
            return;
        }
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        const std::size_t bytes = vertices.size() * sizeof(EffectVertex);
        if (bytes > capacity) {
            // Grows to at least double, so a slowly rising load does not reallocate each time:
            // from 1000 bytes, a need of 1200 gives 2000, and a need of 5000 gives 5000. The null
            // data allocates storage without filling it.
            capacity = std::max(bytes, capacity * 2);
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr,
                          GL_STREAM_DRAW);
        }
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        shader.Use();
        gl.UniformMatrix4fv(shader.Uniform("uViewProjection"), 1, GL_FALSE,
                            glm::value_ptr(viewProjection));
        gl.Uniform1i(shader.Uniform("uTexture"), 0);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindVertexArray(vao);
        for (const EffectDraw& d : draws) {
            // A draw can be empty when its items were all skipped, such as particles that have
            // faded out.
            if (d.count == 0)
                continue;
            gl.BindTexture(GL_TEXTURE_2D, d.texture);
            gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
            ++stats.drawCalls;
            stats.triangles += static_cast<long long>(d.count / 3);
        }
        gl.BindVertexArray(0);
        vertices.clear();
        draws.clear();
    }

    void AddVisionCones(const FrameItems& items, TextureCache& textures);
    void AddSprites(const FrameItems& items, TextureCache& textures);
    void AddLines(const FrameItems& items, TextureCache& textures, const glm::vec3& eye);
    void AddParticles(const FrameItems& items, TextureCache& textures, const Camera& camera);
    void AddMarkers(const FrameItems& items, TextureCache& textures, const Camera& camera);
};

namespace {

// A texture the effects make for themselves: `shade` gives each texel's alpha from its
// centre's place in 0..1 across, and the colour is white.
template <typename Shade>
GLuint MadeTexture(TextureCache& textures, const char* name, int size, Shade&& shade) {
    // The texture is made on first use and found by name afterwards, so shade runs once for each
    // name in a cache.
    if (const Texture* t = textures.Find(name))
        return t->id;
    // Filling with 255 makes the colour white; the loop then overwrites the alpha bytes alone.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Half a texel is added to sample at centres: with size 64 the first lies at 0.5 / 64,
            // about 0.008.
            const glm::vec2 p((x + 0.5f) / size, (y + 0.5f) / size);
            const float a = std::clamp(shade(p), 0.0f, 1.0f);
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
                static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    return textures.Add(name, {size, size}, rgba.data()).id;
}

GLuint ParticleTexture(TextureCache& textures) {
    return MadeTexture(textures, kParticleTexture, 64, [](glm::vec2 p) {
        // Doubled so that r is 1 at the middle of each edge. The dot is solid up to 0.55 and gone
        // at 1, which leaves the corners, at about 1.41, clear.
        const float r = glm::length(p - 0.5f) * 2.0f;
        return 1.0f - glm::smoothstep(0.55f, 1.0f, r);
    });
}

// Across the fan: u is the angle, v the distance from the eye; the far edge stays crisp
// and a thin rim outlines it, the way stealth games draw sight.
GLuint ConeTexture(TextureCache& textures) {
    return MadeTexture(textures, kConeTexture, 64, [](glm::vec2 p) {
        // The body's alpha rises from 0.55 at the eye towards 0.8 at the far edge. The rim is full
        // from 0.97 to 0.985, and both fade to nothing at 1.
        const float body = 0.55f + 0.25f * p.y;
        const float rim =
            glm::smoothstep(0.90f, 0.97f, p.y) * (1.0f - glm::smoothstep(0.985f, 1.0f, p.y));
        return std::max(body * (1.0f - glm::smoothstep(0.97f, 1.0f, p.y)), rim);
    });
}

GLuint ArrowTexture(TextureCache& textures) {
    // Pointing right: a solid triangle with softened edges.
    return MadeTexture(textures, kArrowTexture, 64, [](glm::vec2 p) {
        const float x = p.x, y = std::abs(p.y - 0.5f);
        // Positive inside the triangle: the first term measures from the back edge at x = 0.1, the
        // second from the sloping sides, which are 0.4 from the axis there and meet at x = 0.9.
        // The smoothstep then blurs the border.
        const float inside = std::min({x - 0.1f, (0.9f - x) * 0.5f - y, 0.5f});
        return glm::smoothstep(-0.02f, 0.02f, inside);
    });
}

}  // namespace

void EffectsRenderer::Impl::AddVisionCones(const FrameItems& items, TextureCache& textures) {
    if (items.visionCones.empty())
        return;
    Begin(ConeTexture(textures));
    for (const VisionCone* cone : items.visionCones) {
        if (!cone->shown || cone->range <= 0.0f || cone->angle <= 0.0f)
            continue;
        const Transform& t = cone->GetTransform();
        // On the object's ground plane around its forward, lifted a hair above the floor.
        const glm::vec3 origin = t.Position() + glm::vec3(0.0f, 0.03f, 0.0f);
        glm::vec3 forward = t.Forward();
        forward.y = 0.0f;
        // An object looking straight up or down has no direction left on the ground, and
        // normalising a zero vector would give NaN; +Z stands in.
        if (glm::dot(forward, forward) < 1e-8f)
            forward = {0, 0, 1};
        forward = glm::normalize(forward);
        const glm::vec3 right(forward.z, 0.0f, -forward.x);
        const float angle = std::min(static_cast<float>(cone->angle), 360.0f);
        // Segments span at most 5° each, with at least 6 so that narrow fans keep a round edge:
        // 90° gives 18, 10° gives 6.
        const int segments = std::max(6, static_cast<int>(std::ceil(angle / 5.0f)));
        const float range = cone->range;
        const glm::vec4 color = cone->color;
        const float half = glm::radians(angle) * 0.5f;
        for (int i = 0; i < segments; ++i) {
            // Angles run from -half to +half around forward, so the fan is centred on the line of
            // sight.
            const float a0 = -half + 2.0f * half * i / segments;
            const float a1 = -half + 2.0f * half * (i + 1) / segments;
            const glm::vec3 d0 = forward * std::cos(a0) + right * std::sin(a0);
            const glm::vec3 d1 = forward * std::cos(a1) + right * std::sin(a1);
            const float u0 = static_cast<float>(i) / segments;
            const float u1 = static_cast<float>(i + 1) / segments;
            // v is 0 at the eye and 1 on the arc, which puts the texture's rim along the far edge.
            Triangle({origin, color, {0.5f, 0.0f}}, {origin + d1 * range, color, {u1, 1.0f}},
                     {origin + d0 * range, color, {u0, 1.0f}});
        }
    }
}

void EffectsRenderer::Impl::AddSprites(const FrameItems& items, TextureCache& textures) {
    for (const SpriteRenderer* sprite : items.sprites) {
        if (sprite->color.a <= 0.0f)
            continue;
        // Neighbouring sprites with the same texture share a draw; the list order is kept.
        Begin(textures.Get(sprite->sprite).id);
        const auto corners = sprite->WorldCorners();
        const glm::vec3 p[4] = {corners[0], corners[1], corners[2], corners[3]};
        const glm::vec4 c[4] = {sprite->color, sprite->color, sprite->color, sprite->color};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Quad(p, c, uv);
    }
}

void EffectsRenderer::Impl::AddLines(const FrameItems& items, TextureCache& textures,
                                     const glm::vec3& eye) {
    for (const LineRenderer* line : items.lines) {
        const int n = line->PositionCount();
        // A single point has no direction, so there is no ribbon to build.
        if (n < 2)
            continue;
        const Material* material = line->material;
        Begin(material ? textures.Get(material->texture).id : textures.White().id);
        const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
        const glm::vec2 offset =
            (material ? material->textureOffset : glm::vec2(0.0f)) + line->textureOffset;
        const glm::vec2 tiling = material ? material->textureScale : glm::vec2(1.0f);
        std::vector<glm::vec3> points(static_cast<std::size_t>(n));
        std::vector<float> along(static_cast<std::size_t>(n), 0.0f);
        for (int i = 0; i < n; ++i) {
            points[i] = line->WorldPosition(i);
            // Running length from the first point. Points at 0, 1 and 4 metres give 0, 1 and 4, so
            // width, colour and texture are read at 0, 0.25 and 1 whatever the spacing.
            if (i > 0)
                along[i] = along[i - 1] + glm::distance(points[i], points[i - 1]);
        }
        const float total = along.back();
        // Unit vector across the ribbon at point i, square to both the line and the direction to
        // the eye so that the flat side faces the viewer. The tangent spans both neighbours, so
        // two segments meeting at a point share the same edge and leave no gap.
        auto side = [&](int i) {
            const glm::vec3 a = points[std::max(i - 1, 0)];
            const glm::vec3 b = points[std::min(i + 1, n - 1)];
            glm::vec3 tangent = b - a;
            glm::vec3 s = glm::cross(tangent, eye - points[i]);
            const float len = glm::length(s);
            // The cross product vanishes when the neighbours coincide or the line points straight
            // at the eye; up is used rather than dividing by zero.
            return len > 1e-6f ? s / len : glm::vec3(0, 1, 0);
        };
        for (int i = 0; i + 1 < n; ++i) {
            // When all points coincide the length is 0, and fixed ends of 0 and 1 avoid a division
            // by zero.
            const float t0 = total > 0.0f ? along[i] / total : 0.0f;
            const float t1 = total > 0.0f ? along[i + 1] / total : 1.0f;
            const glm::vec3 s0 = side(i) * (line->WidthAt(t0) * 0.5f);
            const glm::vec3 s1 = side(i + 1) * (line->WidthAt(t1) * 0.5f);
            const glm::vec3 p[4] = {points[i] - s0, points[i + 1] - s1, points[i + 1] + s1,
                                    points[i] + s0};
            const glm::vec4 c0 = line->ColorAt(t0) * tint, c1 = line->ColorAt(t1) * tint;
            const glm::vec4 c[4] = {c0, c1, c1, c0};
            // The texture repeats tiling.x times over the whole line, not per segment.
            const float u0 = t0 * tiling.x + offset.x, u1 = t1 * tiling.x + offset.x;
            const float v0 = offset.y, v1 = tiling.y + offset.y;
            const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            Quad(p, c, uv);
        }
    }
}

void EffectsRenderer::Impl::AddParticles(const FrameItems& items, TextureCache& textures,
                                         const Camera& camera) {
    if (items.particles.empty())
        return;
    const glm::mat4 view = camera.WorldToCameraMatrix();
    // The camera's right and up in the world: rows of the view's rotation.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    // glm puts the column first, so holding the second index at 1 reads row 1 across the columns.
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    // One texture serves all the systems, so their particles join a single draw.
    Begin(ParticleTexture(textures));
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const ParticleSystem* system : items.particles) {
        for (const Particle& p : system->Particles()) {
            if (p.color.a <= 0.0f || p.size <= 0.0f)
                continue;
            const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const glm::vec3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                    p.position - r + u};
            const glm::vec4 c[4] = {p.color, p.color, p.color, p.color};
            Quad(q, c, uv);
        }
    }
}

void EffectsRenderer::Impl::AddMarkers(const FrameItems& items, TextureCache& textures,
                                       const Camera& camera) {
    for (const OffScreenMarker* marker : items.markers) {
        const IndicatorPlacement place = marker->Placement(camera);
        if (!place.offScreen)
            continue;
        Begin(marker->icon.empty() ? ArrowTexture(textures) : textures.Get(marker->icon).id);
        const float a = glm::radians(place.angle);
        // The normal is the direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
        const glm::vec2 dir(std::cos(a), std::sin(a)), normal(-dir.y, dir.x);
        const float half = 22.0f;
        const glm::vec2 c = place.position;
        auto at = [&](float x, float y) { return glm::vec3(c + dir * x + normal * y, 0.0f); };
        // The quad is 44 units a side, and its u axis runs along the direction, so the
        // right-pointing arrow image turns to the marker's angle.
        const glm::vec3 p[4] = {at(-half, -half), at(half, -half), at(half, half), at(-half, half)};
        const glm::vec4 col[4] = {marker->color, marker->color, marker->color, marker->color};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Quad(p, col, uv);
    }
}

// Returns null with the reason in error when a shader fails to build; the half-made Impl is then
// destroyed on return.
std::unique_ptr<EffectsRenderer> EffectsRenderer::Create(const Gl& gl, std::string& error) {
    auto impl = std::make_unique<Impl>(gl);
    if (!impl->Build(error))
        return nullptr;
    return std::unique_ptr<EffectsRenderer>(new EffectsRenderer(std::move(impl)));
}

EffectsRenderer::EffectsRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
EffectsRenderer::~EffectsRenderer() = default;

void EffectsRenderer::DrawWorldEffects(const FrameContext& frame, const FrameItems& items) {
    Impl& r = *_impl;
    const Gl& gl = r.gl;
    const Camera& camera = *frame.camera;
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // Depth is tested but not written: solid geometry hides the effects, while the effects do not
    // cut holes in one another.
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage is kept: half-transparent over
    // opaque stays at 1, where the colour factors would give 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Cones lie on the floor: pulled towards the eye so the floor never covers them, and
    // the stencil lets overlapping fans darken the floor once, not twice.
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(-1.0f, -4.0f);
    gl.Enable(GL_STENCIL_TEST);
    gl.Clear(GL_STENCIL_BUFFER_BIT);
    // The first fan to reach a pixel finds 0, draws and raises it to 1; later fans fail the test
    // there.
    gl.StencilFunc(GL_EQUAL, 0, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    r.AddVisionCones(items, frame.textures);
    // Cones need their own Flush while the offset and stencil are on; left in the list, they would
    // be drawn later without them.
    r.Flush(viewProjection, frame.stats);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_POLYGON_OFFSET_FILL);

    // Sprites, lines and particles are drawn in this order, so later ones blend over earlier ones.
    r.AddSprites(items, frame.textures);
    r.AddLines(items, frame.textures, camera.GetTransform().Position());
    r.AddParticles(items, frame.textures, camera);
    r.Flush(viewProjection, frame.stats);

    // Depth writes must come back on, as the mask also blocks clearing the depth buffer.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

void EffectsRenderer::DrawScreenEffects(const FrameContext& frame, const FrameItems& items) {
    Impl& r = *_impl;
    const Gl& gl = r.gl;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The strongest vignette among the volumes, by their weights.
    const Vignette* strongest = nullptr;
    float intensity = 0.0f;
    for (PostProcessVolume* volume : items.volumes) {
        const Vignette* v = volume->TryGetVignette();
        if (!v)
            continue;
        const float value = static_cast<float>(v->intensity) * static_cast<float>(volume->weight);
        // Starting from 0 with a strict comparison, a volume of weight 0 cannot win and a tie
        // keeps the earlier one. Intensity 0.9 at weight 0.5 gives 0.45 and beats 0.4 at weight 1.
        if (value > intensity) {
            intensity = value;
            strongest = v;
        }
    }
    if (strongest && intensity > 0.0f) {
        r.vignette.Use();
        gl.Uniform4fv(r.vignette.Uniform("uColor"), 1, glm::value_ptr(strongest->color));
        gl.Uniform1f(r.vignette.Uniform("uIntensity"), intensity);
        gl.Uniform1f(r.vignette.Uniform("uSmoothness"), strongest->smoothness);
        gl.Uniform1f(r.vignette.Uniform("uAspect"),
                     static_cast<float>(frame.pixelSize.x) / static_cast<float>(frame.pixelSize.y));
        // The triangle has no vertex attributes, but a core profile still needs some vertex array
        // bound to draw.
        gl.BindVertexArray(r.emptyVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.BindVertexArray(0);
        ++frame.stats.drawCalls;
        ++frame.stats.triangles;
    }

    // Arrows in window units, the space marker placements are in.
    r.AddMarkers(items, frame.textures, *frame.camera);
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(frame.windowSize.x), 0.0f,
                                        static_cast<float>(frame.windowSize.y), -1.0f, 1.0f);
    // Flushed after the vignette has been drawn, so the markers lie on top and are not darkened by
    // it.
    r.Flush(screen, frame.stats);
    gl.Disable(GL_BLEND);
}

}  // namespace Platform
