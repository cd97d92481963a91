#pragma once
// Meshes on the GPU: one vertex array per mesh (position, normal, uv, colour, and the
// per-instance placement, colour and texture transform the world shader reads), made on
// first use and dropped once the mesh itself is gone. A mesh with blend shapes drawn at
// non-zero weights is uploaded per renderer, blended, as a mesh of its own.

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/Mesh.h"
#include "platform/render/Gl.h"

namespace Platform {

// What one instance of a mesh carries to the world shader.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 textureTransform{0.0f, 0.0f, 1.0f, 1.0f};  // offset xy, tiling zw
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;
};

class GpuMeshCache {
public:
    // Attribute locations of the world shader.
    enum Attribute : GLuint {
        kPosition = 0,
        kNormal = 1,
        kUv = 2,
        kColor = 3,
        kModel = 4,  // 4 to 7: the columns
        kInstanceColor = 8,
        kTextureTransform = 9,
    };

    explicit GpuMeshCache(const Gl& gl);
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The GPU copy of a shared mesh (made on first use).
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // A mesh uploaded for one frame's use in `slot` (blended meshes), reusing its buffers.
    const GpuMesh& Upload(std::size_t slot, const Mesh& mesh,
                          const std::vector<glm::vec3>& positions);
    // Drops the copies of meshes that no longer exist; once a frame.
    void Collect();

    // The buffer the instances of one draw go into (bound to every mesh's vertex array).
    GLuint InstanceBuffer() const { return _instanceBuffer; }
    // Copies a frame's instances into the instance buffer, growing it as needed.
    void SetInstances(const MeshInstance* instances, std::size_t count);
    // Binds `gpu`'s vertex array with its instances starting at `first` of the buffer.
    void Bind(const GpuMesh& gpu, std::size_t first);

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    void Fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<glm::vec3>* positions);
    void Release(GpuMesh& gpu);

    const Gl& _gl;
    GLuint _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    std::map<const Mesh*, Entry> _meshes;
    std::vector<GpuMesh> _blended;
};

}  // namespace Platform
