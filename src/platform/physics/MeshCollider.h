#pragma once
// MeshCollider: a static, concave triangle mesh (level geometry: floors, ramps, walls of
// any shape). Bullet cannot move a concave mesh with a dynamic body, so a mesh collider
// never joins a rigid body: it stays a static collider that follows its transform.
//
// Its triangles come from `mesh` (a procedural shape named in content) or from SetMesh.
// The object's world scale is baked into the vertices; changing the scale rebuilds the
// mesh's tree, which is fine for level geometry and too slow to animate.

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

class btTriangleIndexVertexArray;

namespace Platform {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    ProceduralMesh Mesh() const { return _mesh; }
    void SetMesh(ProceduralMesh mesh);
    // Triangle data of the caller's; null leaves the collider empty (not in the world).
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    const std::shared_ptr<const TriangleMesh>& SharedMesh() const;

    static void Describe(TypeBuilder<MeshCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& lossyScale) override;
    bool CanJoinRigidBody() const override { return false; }

private:
    ProceduralMesh _mesh = ProceduralMesh::None;
    mutable std::shared_ptr<const TriangleMesh> _data;
    mutable ProceduralMesh _dataKind = ProceduralMesh::None;  // what _data was made from
    bool _custom = false;                                     // _data came from SetMesh
    // The scaled copy Bullet reads (it does not copy the arrays it is given).
    std::vector<float> _scaledVertices;
    std::vector<int> _indices;
    std::unique_ptr<btTriangleIndexVertexArray> _arrays;
};

}  // namespace Platform
