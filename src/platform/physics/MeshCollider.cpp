/*
 * Turns a triangle mesh, made from a procedural kind or handed in by a caller, into a static
 * Bullet tree shape. The setters record the source and call ShapeChanged; the triangles are
 * fetched through SharedMesh when BuildShape runs. BuildShape bakes the scale into buffers this
 * object owns, and the shape it returns reads them in place, so they must outlive it.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>().Field("mesh", &MeshCollider::_mesh);
}

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The Bullet shape reads _scaledVertices and _indices: it must leave the world before
    // they go, which the base destructor would do too late.
    if (World())
        World()->RemoveCollider(*this);
}

void MeshCollider::SetMesh(ProceduralMesh mesh) {
    _custom = false;
    _mesh = mesh;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    _custom = true;
    _mesh = ProceduralMesh::None;
    _data = std::move(mesh);
    ShapeChanged();
}

// Procedural triangles are made on first request and kept for later calls; a caller's mesh is
// returned as it is, null included.
const std::shared_ptr<const TriangleMesh>& MeshCollider::SharedMesh() const {
    if (!_custom && (_dataKind != _mesh || (!_data && _mesh != ProceduralMesh::None))) {
        _data = MakeProceduralMesh(_mesh);
        _dataKind = _mesh;
    }
    return _data;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& lossyScale) {
    _arrays.reset();
    _scaledVertices.clear();
    _indices.clear();
    const std::shared_ptr<const TriangleMesh>& mesh = SharedMesh();
    if (!mesh || mesh->TriangleCount() == 0)
        return nullptr;

    _scaledVertices.reserve(mesh->vertices.size() * 3);
    for (const glm::vec3& v : mesh->vertices) {
        const glm::vec3 s = v * lossyScale;
        _scaledVertices.insert(_scaledVertices.end(), {s.x, s.y, s.z});
    }
    const std::size_t vertexCount = mesh->vertices.size();
    _indices.reserve(mesh->TriangleCount() * 3);
    // Testing i + 2 leaves out a trailing partial triangle: with 7 indices, i takes 0 and 3 and
    // the seventh is never read.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1],
                            c = mesh->indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;  // a broken triangle would make Bullet read past the vertices
        _indices.insert(_indices.end(),
                        {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (_indices.size() / 3 != mesh->TriangleCount())
        Log::Warning("MeshCollider on \"{}\": {} triangle(s) name vertices it does not have",
                     GetGameObject().Path(), mesh->TriangleCount() - _indices.size() / 3);
    if (_indices.empty())
        return nullptr;

    // Made last because it keeps raw pointers into both vectors: growing either afterwards could
    // reallocate it and leave Bullet reading freed memory. The strides are bytes per triangle and
    // per vertex, 12 each with 4-byte int and float.
    _arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(_indices.size() / 3), _indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertexCount), _scaledVertices.data(), 3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(_arrays.get(), true);
}

}  // namespace Platform
