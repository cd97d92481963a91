#pragma once
// Colliders: the shapes the physics world sees. A collider belongs to the nearest rigid
// body on its object or an ancestor (and moves with it); without one it is static and
// follows its transform whenever that moves. Its layer and tag are its object's.
//
// Dimensions are in the object's local space: the object's world scale stretches them
// (a box per axis; a sphere by the largest axis; a capsule's radius by the larger of its
// two cross axes and its height by its own axis), and the centre is a local offset.
// Setting a dimension, the centre or the trigger flag takes effect before the next step
// or query. Negative sizes are refused: content errors at load, a warning at run time.
//
// Bullet keeps a collision margin around convex shapes; a box's margin lies inside its
// extents (so boxes neither float nor shrink) and is at most 4 cm, less for small boxes.
// Spheres and capsules are exact.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ListenerCache.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace Platform {

class PhysicsWorld;
class RigidBody;
template <typename T>
class TypeBuilder;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    // Its object's tag (the tag a hit on this collider reads).
    const std::string& Tag() const { return GetGameObject().Tag(); }
    bool CompareTag(std::string_view tag) const { return GetGameObject().CompareTag(tag); }

    // The rigid body it moves with, once the world has placed it; null while static.
    RigidBody* AttachedRigidbody() const { return _rt.body; }
    // The object a hit on this collider reports: its rigid body's, else its own.
    GameObject& HitObject() const;

    // In a physics world (enabled on an active object).
    bool InWorld() const { return _rt.world != nullptr; }
    // Unique while in a world, larger for later arrivals (it orders ties and notifications);
    // 0 while out of one.
    std::uint64_t PhysicsId() const { return _rt.id; }
    PhysicsWorld* World() const { return _rt.world; }
    // World-space bounds as the physics world sees them; false while not in it.
    bool Bounds(glm::vec3& min, glm::vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    // The Bullet shape for the object's world scale, dimensions and margin included.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& lossyScale) = 0;
    // Concave meshes cannot move with a body: they stay static wherever they are.
    virtual bool CanJoinRigidBody() const { return true; }
    // A dimension changed: the world rebuilds this collider before it is next used.
    void ShapeChanged();
    // Run-time setters refuse negative sizes with one warning per collider.
    bool RefuseNegative(float value, const char* what);

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    enum class Role : std::uint8_t {
        None,             // not built
        Static,           // its own static collision object
        Attached,         // part of its rigid body's shape
        AttachedTrigger,  // its own collision object that moves with its rigid body
    };

    // What the world keeps for a collider it holds; empty while not in a world.
    struct Runtime {
        PhysicsWorld* world = nullptr;
        std::size_t slot = static_cast<std::size_t>(-1);  // in the world's collider list
        std::uint64_t id = 0;  // unique for each stay in a world; orders notifications
        bool dirty = false;    // to be (re)built
        Role role = Role::None;
        RigidBody* body = nullptr;
        int childIndex = -1;  // in the body's compound shape; -1 when it is the whole shape
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // Static and AttachedTrigger
        PhysicsLink link;
        // The placement last given to Bullet (world; for Attached in a compound, relative
        // to the body's object), so a moved transform is seen by comparison.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int layer = 0;
        std::uint64_t chain = 0;  // the object's ancestors, hashed
    };

    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    bool _warnedNegative = false;
    Runtime _rt;
    ListenerCache _listeners;
};

class BoxCollider : public Collider {
public:
    glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& lossyScale) override;

private:
    NotNegative<glm::vec3> _size{glm::vec3(1.0f)};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& lossyScale) override;

private:
    NotNegative<float> _radius{0.5f};
};

// The axis a capsule runs along, in its object's local space.
enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; a height below twice the radius is a sphere.
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& lossyScale) override;

private:
    NotNegative<float> _radius{0.5f};
    NotNegative<float> _height{2.0f};
    CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::CapsuleDirection, "X", "Y", "Z");
