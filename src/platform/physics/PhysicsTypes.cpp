/*
 * Ties each physics component class to the name it is registered under, the kind of name scene
 * data gives as "type". The strings do not follow a renamed class by themselves, and data that
 * uses an old string no longer matches once it changes.
 */
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Collider>("Collider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<Joint>("Joint");
    registry.Register<HingeJoint>("HingeJoint");
    registry.Register<ConeTwistJoint>("ConeTwistJoint");
    registry.Register<PhysicsSettings>("PhysicsSettings");
}

}  // namespace Platform
