/*
 * Draws the 3D world of a frame: a background gradient, a shadow map seen from the light, the
 * opaque meshes, the transparent ones and finally the outlines. Collect turns the frame's
 * renderers into draw items, MakeBatches sorts them into instanced runs over one shared instance
 * array, and DrawBatches issues those runs for the different passes. The item, instance and batch
 * lists are members reused each frame, and the outlines overwrite them, so they must come after
 * the other passes. GL state is passed from step to step, which makes the order of calls in Draw
 * matter.
 */
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/effects/Outline.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Frustum.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"
#include "platform/render/WorldShaders.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowDistance = 45.0f;  // shadows reach this far in front of the camera

// One mesh to draw, valid for the current frame: `gpu` is a plain pointer into the mesh cache.
// Collect fills all the fields, while the outlines use only the mesh and the instance.
struct DrawItem {
    const GpuMesh* gpu = nullptr;
    GLuint texture = 0;
    MeshInstance instance;
    float depth = 0.0f;  // distance in front of the camera
    bool transparent = false;
    bool inView = false;
    bool inLight = false;  // inside the shadow map's box
};

// A run of `count` neighbouring entries in `instances`, starting at `first`, that share mesh and
// texture and so go out in one instanced call.
struct Batch {
    const GpuMesh* gpu = nullptr;
    GLuint texture = 0;
    std::size_t first = 0;
    std::size_t count = 0;
};

glm::vec3 Saturate(glm::vec3 c) {
    return glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
}

}  // namespace

// `gl` must stay declared before `meshes`, which is initialised from it.
struct WorldRenderer::Impl {
    const Gl& gl;
    GpuMeshCache meshes{gl};
    Shader mesh, shadow, background, outline;
    GLuint shadowMap = 0, shadowFramebuffer = 0, emptyVao = 0;

    std::vector<DrawItem> items;
    std::vector<MeshInstance> instances;
    std::vector<Batch> viewBatches, shadowBatches, transparentBatches;
    std::vector<MeshRenderer*> outlined;

    explicit Impl(const Gl& g) : gl(g) {}
    ~Impl() {
        if (shadowFramebuffer)
            gl.DeleteFramebuffers(1, &shadowFramebuffer);
        if (shadowMap)
            gl.DeleteTextures(1, &shadowMap);
        if (emptyVao)
            gl.DeleteVertexArrays(1, &emptyVao);
    }

    bool Build(std::string& error);
    void Collect(const FrameContext& frame, const FrameItems& list, const Frustum& view,
                 const Frustum& light, const glm::mat4& viewMatrix);
    void MakeBatches();
    void DrawBatches(const std::vector<Batch>& batches, const Shader& shader, bool textured,
                     RenderStats& stats);
    glm::mat4 LightMatrix(const Camera& camera, const glm::vec3& toLight) const;
    void DrawOutlines(const FrameContext& frame, const FrameItems& list,
                      const glm::mat4& viewProjection);
};

// Stops at the first failure with the reason in `error`; the destructor then frees whatever was
// already made.
bool WorldRenderer::Impl::Build(std::string& error) {
    using namespace WorldShaders;
    if (!mesh.Build(gl, "world", kMeshVertex, kMeshFragment, error) ||
        !shadow.Build(gl, "shadow", kShadowVertex, kShadowFragment, error) ||
        !background.Build(gl, "background", kBackgroundVertex, kBackgroundFragment, error) ||
        !outline.Build(gl, "outline", kOutlineVertex, kOutlineFragment, error))
        return false;
    gl.GenVertexArrays(1, &emptyVao);

    gl.GenTextures(1, &shadowMap);
    gl.BindTexture(GL_TEXTURE_2D, shadowMap);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                  GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of a depth comparison instead of the stored depth.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &shadowFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer has depth and no colour attachment, so colour drawing and reading are
    // switched off. Both settings belong to the framebuffer and must be made while it is bound.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map's framebuffer is not complete on this GPU";
        return false;
    }
    return true;
}

// Rebuilds `items` from the frame's renderers and counts them as drawn or culled. Renderers
// without a mesh filter, without indices or with an alpha of 0 or less are skipped and not
// counted. Items outside the view are kept, since they may still cast a shadow into it.
void WorldRenderer::Impl::Collect(const FrameContext& frame, const FrameItems& list,
                                  const Frustum& view, const Frustum& light,
                                  const glm::mat4& viewMatrix) {
    items.clear();
    // Each blended renderer takes the next slot, because two sharing a mesh can have different
    // weights. With all weights zero the shared mesh is used, which lets it be instanced.
    std::size_t blendedSlot = 0;
    for (MeshRenderer* renderer : list.meshes) {
        const GameObject& object = renderer->GetGameObject();
        const MeshFilter* filter = object.GetComponent<MeshFilter>();
        if (!filter)
            continue;
        std::shared_ptr<const Mesh> shared = filter->SharedMesh();
        if (!shared || shared->indices.empty())
            continue;
        const GpuMesh* gpu = nullptr;
        if (!shared->blendShapes.empty()) {
            const std::vector<float> weights = filter->BlendShapeWeights();
            if (std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; }))
                gpu = &meshes.Upload(blendedSlot++, *shared, shared->BlendedVertices(weights));
        }
        if (!gpu)
            gpu = &meshes.Get(shared);

        DrawItem item;
        item.gpu = gpu;
        item.instance.model = object.GetTransform().LocalToWorldMatrix();
        const Material* material = renderer->RenderMaterial();
        if (material) {
            item.instance.color = material->color;
            item.instance.textureTransform =
                glm::vec4(material->textureOffset, material->textureScale);
            item.texture = frame.textures.Get(material->texture).id;
        } else {
            item.texture = frame.textures.White().id;
        }
        // The small margin keeps a colour that is opaque but for rounding in the opaque pass:
        // 0.9995 is opaque, 0.99 is blended. Transparent items cast no shadow.
        item.transparent = item.instance.color.a < 0.999f;
        if (item.instance.color.a <= 0.0f)
            continue;
        const glm::vec3 centre = glm::vec3(item.instance.model * glm::vec4(gpu->boundsCentre, 1));
        const glm::mat3 m(item.instance.model);
        // The longest axis scales the bounding sphere: a scale of (1, 3, 2) triples the radius.
        const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
        item.inView = view.Intersects(centre, gpu->boundsRadius * scale);
        item.inLight = light.Intersects(centre, gpu->boundsRadius * scale);
        // View space looks down -z, so the sign is turned to make distances in front of the camera
        // positive.
        item.depth = -(viewMatrix * glm::vec4(centre, 1.0f)).z;
        // Counts what the camera sees; an item that only casts a shadow counts as culled.
        if (item.inView)
            ++frame.stats.objectsDrawn;
        else
            ++frame.stats.objectsCulled;
        items.push_back(item);
    }
}

// Sorts `items`, then writes the opaque view, shadow and transparent runs one after another into
// `instances` and uploads them together. An opaque item both in view and in the light's box is
// written twice, so that each pass has unbroken runs.
void WorldRenderer::Impl::MakeBatches() {
    // Opaque items are grouped by mesh and texture to make long runs. Transparent ones need their
    // depth order, so only neighbours can merge: A at 9, B at 7 and A at 5 make three batches.
    // Being stable, the sort keeps items of equal depth in list order.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        if (a.transparent)
            return a.depth > b.depth;  // back to front
        if (a.gpu != b.gpu)
            return a.gpu < b.gpu;
        return a.texture < b.texture;
    });
    instances.clear();
    viewBatches.clear();
    shadowBatches.clear();
    transparentBatches.clear();
    // Extends the last batch when mesh and texture match and it ends where the array ends;
    // otherwise starts a new one. View items A, A, B give batches {A, 0, 2} and {B, 2, 1}, and the
    // shadow batches then start at 3.
    auto add = [&](std::vector<Batch>& batches, const DrawItem& item) {
        if (batches.empty() || batches.back().gpu != item.gpu ||
            batches.back().texture != item.texture ||
            batches.back().first + batches.back().count != instances.size())
            batches.push_back({item.gpu, item.texture, instances.size(), 0});
        instances.push_back(item.instance);
        ++batches.back().count;
    };
    for (const DrawItem& item : items)
        if (!item.transparent && item.inView)
            add(viewBatches, item);
    for (const DrawItem& item : items)
        if (!item.transparent && item.inLight)
            add(shadowBatches, item);
    for (const DrawItem& item : items)
        if (item.transparent && item.inView)
            add(transparentBatches, item);
    meshes.SetInstances(instances.data(), instances.size());
}

// The caller must already have put the shader to use and set its uniforms, and the instances must
// be uploaded. With `textured`, the active unit must be the one the shader's colour texture reads.
void WorldRenderer::Impl::DrawBatches(const std::vector<Batch>& batches, const Shader&,
                                      bool textured, RenderStats& stats) {
    for (const Batch& b : batches) {
        if (textured)
            gl.BindTexture(GL_TEXTURE_2D, b.texture);
        // The instanced call below takes no starting instance, so the batch's start is passed
        // here.
        meshes.Bind(*b.gpu, b.first);
        gl.DrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.triangles +=
            static_cast<long long>(b.gpu->indexCount / 3) * static_cast<long long>(b.count);
    }
    gl.BindVertexArray(0);
}

// Returns the light's view-projection: an orthographic box around a sphere that holds the view's
// corners from the near plane to the shadow distance. A sphere keeps the box's size from depending
// on which way the camera turns. `toLight` must have unit length, as it is scaled by a distance.
glm::mat4 WorldRenderer::Impl::LightMatrix(const Camera& camera, const glm::vec3& toLight) const {
    // The light's box holds the part of the view that shadows reach.
    const glm::mat4 inverse =
        glm::inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    const float nearZ = camera.nearClipPlane;
    const float farZ = std::min(camera.farClipPlane, kShadowDistance);
    std::array<glm::vec3, 8> corners;
    int n = 0;
    for (float depth : {nearZ, farZ}) {
        // NDC depth of a point `depth` in front of a perspective camera.
        const float f = camera.farClipPlane, c = camera.nearClipPlane;
        // Gives -1 at the near plane and 1 at the far plane. With planes 0.3 and 100, a depth of
        // 45 gives about 0.993: depth is far from linear, so the corners cannot be found by
        // interpolating it evenly.
        const float ndcZ = (f + c - 2.0f * f * c / depth) / (f - c);
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                glm::vec4 p = inverse * glm::vec4(x, y, ndcZ, 1.0f);
                // The inverse projection leaves w different from 1; dividing by it gives the world
                // position.
                corners[n++] = glm::vec3(p) / p.w;
            }
    }
    glm::vec3 centre(0.0f);
    for (const auto& c : corners)
        centre += c / 8.0f;
    float radius = 0.0f;
    for (const auto& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounded up, never down, so the corners stay inside: 37.2 becomes 38.
    radius = std::ceil(radius);
    // lookAt breaks down when the up vector is parallel to the view direction, so a nearly
    // vertical light uses z instead.
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(centre + toLight * (radius + 60.0f), centre, up);
    // Steps of whole texels: the shadows' edges stay put while the camera moves.
    const float texel = 2.0f * radius / kShadowMapSize;
    glm::vec4 origin = lightView * glm::vec4(centre, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    lightView =
        glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
    // The eye is radius + 60 from the centre, so the depth range leaves room on both sides of the
    // sphere. For a radius of 40 the sphere spans 60 to 140 and the box 1 to 200, which lets
    // casters outside the view, nearer the light, throw shadows into it.
    const glm::mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 1.0f, 2.0f * radius + 120.0f);
    return projection * lightView;
}

// Draws a coloured rim around the meshes below each Outline, in two passes over the same batches.
// It reuses `items`, `instances` and `viewBatches` and replaces the uploaded instances, so the
// world's batches must have been drawn before.
void WorldRenderer::Impl::DrawOutlines(const FrameContext& frame, const FrameItems& list,
                                       const glm::mat4& viewProjection) {
    if (list.outlines.empty())
        return;
    // Every outlined mesh at once, instanced by mesh: its outline's colour and width ride
    // in the instance (the width where the texture offset goes).
    const float scale =
        static_cast<float>(frame.pixelSize.y) / static_cast<float>(std::max(frame.windowSize.y, 1));
    items.clear();
    std::vector<MeshRenderer*> found;
    for (Outline* o : list.outlines) {
        if (o->width <= 0.0f || o->color.a <= 0.0f)
            continue;
        found.clear();
        o->GetGameObject().GetComponentsInChildren(found);
        for (MeshRenderer* r : found) {
            if (!r->IsActiveAndEnabled())
                continue;
            const MeshFilter* filter = r->GetGameObject().GetComponent<MeshFilter>();
            std::shared_ptr<const Mesh> shared = filter ? filter->SharedMesh() : nullptr;
            if (!shared || shared->indices.empty())
                continue;
            DrawItem item;
            item.gpu = &meshes.Get(shared);
            item.instance.model = r->GetGameObject().GetTransform().LocalToWorldMatrix();
            item.instance.color = o->color;
            // Widths are in window units and become drawable pixels: a width of 3 on a surface of
            // 2560 rows in a window of 1280 gives 6.
            item.instance.textureTransform = glm::vec4(o->width * scale, 0, 0, 0);
            items.push_back(item);
        }
    }
    if (items.empty())
        return;
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.gpu < b.gpu; });
    instances.clear();
    viewBatches.clear();
    for (const DrawItem& item : items) {
        // The mesh alone separates batches here, as outlines are drawn without a texture.
        if (viewBatches.empty() || viewBatches.back().gpu != item.gpu)
            viewBatches.push_back({item.gpu, 0, instances.size(), 0});
        instances.push_back(item.instance);
        ++viewBatches.back().count;
    }
    meshes.SetInstances(instances.data(), instances.size());

    outline.Use();
    gl.UniformMatrix4fv(outline.Uniform("uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.Uniform2f(outline.Uniform("uViewport"), static_cast<float>(frame.pixelSize.x),
                 static_cast<float>(frame.pixelSize.y));
    // The objects themselves into the stencil, then the shells around them outside it.
    gl.Enable(GL_STENCIL_TEST);
    gl.Clear(GL_STENCIL_BUFFER_BIT);
    gl.StencilFunc(GL_ALWAYS, 1, 0xFF);
    // Writes 1 wherever a mesh covers a pixel. Colour and depth writes are off, so this pass
    // leaves a mark in the stencil and nothing else.
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.DepthMask(GL_FALSE);
    // Stays off for both passes, so outlines also show through whatever stands in front of the
    // object.
    gl.Disable(GL_DEPTH_TEST);
    gl.Uniform1f(outline.Uniform("uGrow"), 0.0f);
    DrawBatches(viewBatches, outline, false, frame.stats);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only pixels outside the marked shapes pass. All meshes are marked before any shell is drawn,
    // so a shell does not cover another outlined mesh.
    gl.StencilFunc(GL_NOTEQUAL, 1, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    gl.Uniform1f(outline.Uniform("uGrow"), 1.0f);
    DrawBatches(viewBatches, outline, false, frame.stats);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
}

std::unique_ptr<WorldRenderer> WorldRenderer::Create(const Gl& gl, std::string& error) {
    auto impl = std::make_unique<Impl>(gl);
    if (!impl->Build(error))
        return nullptr;
    return std::unique_ptr<WorldRenderer>(new WorldRenderer(std::move(impl)));
}

WorldRenderer::WorldRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs the full type to delete it.
WorldRenderer::~WorldRenderer() = default;

// frame.camera must not be null. The background goes to the framebuffer and viewport bound on
// entry, while the later passes set their own; of the window's buffers only the stencil is cleared
// along the way, so its depth must arrive cleared.
void WorldRenderer::Draw(const FrameContext& frame, const FrameItems& list) {
    Impl& r = *_impl;
    const Gl& gl = r.gl;
    const Camera& camera = *frame.camera;
    const glm::mat4 view = camera.WorldToCameraMatrix();
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * view;
    const glm::vec3 background(camera.backgroundColor);
    const glm::vec3 cameraPosition = camera.GetTransform().Position();

    const glm::vec3 toLight = kSunDirection;
    const glm::vec3 lightColor(0.66f, 0.63f, 0.58f);
    // Ambient: a soft neutral sky with a hint of the background's hue, and a warmer,
    // darker ground bounce, so dark palettes keep the level readable.
    const glm::vec3 sky = Saturate(glm::mix(glm::vec3(0.58f, 0.60f, 0.64f), background, 0.25f));
    // A fifth of the background is mixed in: the red channel of 0.30 with a background of 0.5
    // gives 0.34.
    const glm::vec3 ground = Saturate(glm::mix(glm::vec3(0.30f, 0.27f, 0.25f), background, 0.2f));

    // The background: a gradient, lighter at the top.
    gl.Disable(GL_DEPTH_TEST);
    // The gradient fills the screen without leaving any depth, so the world is drawn over it
    // whatever its distance.
    gl.DepthMask(GL_FALSE);
    r.background.Use();
    gl.Uniform3fv(r.background.Uniform("uTop"), 1,
                  glm::value_ptr(Saturate(glm::mix(background, glm::vec3(1.0f), 0.18f))));
    gl.Uniform3fv(r.background.Uniform("uBottom"), 1, glm::value_ptr(background * 0.9f));
    // A core profile context draws nothing without a vertex array bound, even when the shader
    // reads no attributes.
    gl.BindVertexArray(r.emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++frame.stats.drawCalls;

    // The light's matrix comes first because Collect tests each item against the light's box as
    // well as the view.
    const glm::mat4 light = r.LightMatrix(camera, toLight);
    r.Collect(frame, list, Frustum(viewProjection), Frustum(light), view);
    r.MakeBatches();

    // The view flips z (the engine's +Z forward into GL's -Z), which mirrors the winding.
    const GLenum front = glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW;

    // Shadow map: every opaque mesh, seen from the light.
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
    gl.Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface cast shadows, so open or single-sided meshes do too, and the winding
    // does not matter yet.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep surfaces, so that lit
    // faces do not shadow themselves.
    gl.PolygonOffset(1.5f, 2.0f);
    r.shadow.Use();
    gl.UniformMatrix4fv(r.shadow.Uniform("uLightViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(light));
    r.DrawBatches(r.shadowBatches, r.shadow, false, frame.stats);
    gl.Disable(GL_POLYGON_OFFSET_FILL);

    // The view.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The shadow pass left the viewport at the map's size.
    gl.Viewport(0, 0, frame.pixelSize.x, frame.pixelSize.y);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(front);
    r.mesh.Use();
    gl.UniformMatrix4fv(r.mesh.Uniform("uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.UniformMatrix4fv(r.mesh.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(light));
    gl.Uniform3fv(r.mesh.Uniform("uLightDirection"), 1, glm::value_ptr(toLight));
    gl.Uniform3fv(r.mesh.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    gl.Uniform3fv(r.mesh.Uniform("uSkyColor"), 1, glm::value_ptr(sky));
    gl.Uniform3fv(r.mesh.Uniform("uGroundColor"), 1, glm::value_ptr(ground));
    gl.Uniform3fv(r.mesh.Uniform("uFogColor"), 1, glm::value_ptr(background));
    // Fog ends at 140 units or at the far plane if that is nearer. A far plane of 200 passes 63
    // and 140, one of 100 passes 45 and 100.
    const float fogEnd = std::min(camera.farClipPlane, 140.0f);
    gl.Uniform2f(r.mesh.Uniform("uFog"), fogEnd * 0.45f, fogEnd);
    gl.Uniform3fv(r.mesh.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
    gl.Uniform2f(r.mesh.Uniform("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    gl.Uniform1f(r.mesh.Uniform("uShadowOn"), 1.0f);
    gl.Uniform1i(r.mesh.Uniform("uTexture"), 0);
    gl.Uniform1i(r.mesh.Uniform("uShadowMap"), 1);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, r.shadowMap);
    // Back to unit 0, where DrawBatches binds the colour textures; left on unit 1, it would
    // replace the shadow map.
    gl.ActiveTexture(GL_TEXTURE0);
    r.DrawBatches(r.viewBatches, r.mesh, true, frame.stats);

    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot hide
    // one another; their sorted order does the layering.
    gl.DepthMask(GL_FALSE);
    r.DrawBatches(r.transparentBatches, r.mesh, true, frame.stats);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);

    r.DrawOutlines(frame, list, viewProjection);
    gl.Disable(GL_CULL_FACE);
    gl.FrontFace(GL_CCW);
    // Runs after the last draw of the frame, when the plain mesh pointers in the batches are no
    // longer needed.
    r.meshes.Collect();
}

}  // namespace Platform
