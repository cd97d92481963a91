/*
 * Keeps meshes in GPU buffers and feeds them per-instance data for instanced drawing. Shared
 * meshes are uploaded once and found again by address, while blended ones are refilled in numbered
 * slots on each Upload. Both go through Fill, which sets up the vertex layout. Instances for the
 * meshes share one buffer: SetInstances writes it, and Bind then points a mesh at its part of it
 * before the draw. Collect frees the buffers of shared meshes that have died.
 */
#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

// Interleaved layout of the vertex buffer; the attribute offsets in Fill are taken from it, so a
// new field needs its own attribute there.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

}  // namespace

GpuMeshCache::GpuMeshCache(const Gl& gl) : _gl(gl) {
    _gl.GenBuffers(1, &_instanceBuffer);
}

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, entry] : _meshes)
        Release(entry.gpu);
    for (auto& gpu : _blended)
        Release(gpu);
    _gl.DeleteBuffers(1, &_instanceBuffer);
}

// Resetting to a blank GpuMesh zeroes `vao`, which Fill reads as "not created yet".
void GpuMeshCache::Release(GpuMesh& gpu) {
    if (gpu.vao)
        _gl.DeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertices)
        _gl.DeleteBuffers(1, &gpu.vertices);
    if (gpu.indices)
        _gl.DeleteBuffers(1, &gpu.indices);
    gpu = GpuMesh{};
}

// Creates the GL objects on first use and afterwards only replaces their contents. `positions`,
// when given, overrides the mesh's own vertices; entries it lacks fall back to them. Short
// attribute arrays are padded: normals point up, uv is zero, colour is white.
void GpuMeshCache::Fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<glm::vec3>* positions) {
    const bool fresh = gpu.vao == 0;
    if (fresh) {
        _gl.GenVertexArrays(1, &gpu.vao);
        _gl.GenBuffers(1, &gpu.vertices);
        _gl.GenBuffers(1, &gpu.indices);
    }
    const std::size_t n = mesh.vertices.size();
    std::vector<Vertex> vertices(n);
    // An empty mesh keeps these zeros, giving a bounding radius of 0.
    glm::vec3 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        v.position = positions && i < positions->size() ? (*positions)[i] : mesh.vertices[i];
        v.normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        v.uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        v.color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        lo = i == 0 ? v.position : glm::min(lo, v.position);
        hi = i == 0 ? v.position : glm::max(hi, v.position);
    }
    // Indices past the vertices would read outside the buffer: a mesh made in code with
    // such a slip draws without those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
            indices.insert(indices.end(), mesh.indices.begin() + static_cast<long>(t),
                           mesh.indices.begin() + static_cast<long>(t) + 3);
    }
    // The sphere around the bounding box: corners (-1, -1, -1) and (1, 1, 1) give centre 0 and
    // radius about 1.73. It may be looser than the mesh needs, but it encloses every vertex.
    gpu.boundsCentre = (lo + hi) * 0.5f;
    gpu.boundsRadius = glm::length(hi - lo) * 0.5f;
    gpu.indexCount = static_cast<GLsizei>(indices.size());

    // The vertex array records the index buffer binding, so it has to be bound before the index
    // buffer is.
    _gl.BindVertexArray(gpu.vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                   vertices.data(), GL_DYNAMIC_DRAW);
    _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    if (fresh) {
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        auto attrib = [&](GLuint loc, int size, std::size_t offset) {
            _gl.EnableVertexAttribArray(loc);
            _gl.VertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset));
        };
        attrib(kPosition, 3, offsetof(Vertex, position));
        attrib(kNormal, 3, offsetof(Vertex, normal));
        attrib(kUv, 2, offsetof(Vertex, uv));
        attrib(kColor, 4, offsetof(Vertex, color));
        // A divisor of 1 advances these once per instance instead of once per vertex. Their
        // pointers are left to Bind, since they depend on the first instance.
        for (GLuint loc = kModel; loc <= kTextureTransform; ++loc) {
            _gl.EnableVertexAttribArray(loc);
            _gl.VertexAttribDivisor(loc, 1);
        }
    }
    // Unbinding keeps a later index buffer binding from changing this mesh's vertex array.
    _gl.BindVertexArray(0);
}

// `mesh` must not be null. While the same object lives, its first upload is reused and its
// contents are not compared again.
const GpuMesh& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = _meshes[mesh.get()];
    // Same address, other mesh: the old one died and its memory was reused.
    if (entry.gpu.vao == 0 || entry.mesh.lock() != mesh) {
        entry.mesh = mesh;
        Fill(entry.gpu, *mesh, nullptr);
    }
    return entry.gpu;
}

const GpuMesh& GpuMeshCache::Upload(std::size_t slot, const Mesh& mesh,
                                    const std::vector<glm::vec3>& positions) {
    if (slot >= _blended.size())
        _blended.resize(slot + 1);
    Fill(_blended[slot], mesh, &positions);
    return _blended[slot];
}

void GpuMeshCache::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.mesh.expired()) {
            Release(it->second.gpu);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Leaves the mesh's vertex array bound for the draw. The starting instance is built into the
// pointers because OpenGL 3.3 and ES 3.0 have no base-instance draw; with `first` at 10, instance
// 0 reads the eleventh element.
void GpuMeshCache::Bind(const GpuMesh& gpu, std::size_t first) {
    _gl.BindVertexArray(gpu.vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = first * sizeof(MeshInstance);
    auto point = [&](GLuint loc, std::size_t offset) {
        _gl.VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offset));
    };
    // A mat4 attribute takes four consecutive locations, one per column.
    for (GLuint c = 0; c < 4; ++c)
        point(kModel + c, offsetof(MeshInstance, model) + c * sizeof(glm::vec4));
    point(kInstanceColor, offsetof(MeshInstance, color));
    point(kTextureTransform, offsetof(MeshInstance, textureTransform));
}

void GpuMeshCache::SetInstances(const MeshInstance* instances, std::size_t count) {
    _gl.BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    if (count > _instanceCapacity) {
        // At least doubling keeps reallocations rare: from 100, a count of 120 grows to 200 and a
        // count of 300 to 300. The buffer name stays the same.
        _instanceCapacity = std::max<std::size_t>(count, _instanceCapacity * 2);
        _gl.BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(_instanceCapacity * sizeof(MeshInstance)), nullptr,
                       GL_STREAM_DRAW);
    }
    // Writing starts at 0, so each call replaces the previous instances and `first` in Bind counts
    // from the latest batch.
    _gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)),
                      instances);
}

}  // namespace Platform
