#pragma once
// platform/physics: collision and dynamics on Bullet. This folder owns the physics world
// of an engine (one per engine, stepped once per fixed step), the collider, rigid body and
// joint components, the scene's layer-collision settings, the queries (ray, line, sphere
// and capsule casts, sphere overlaps and checks) and the contact and trigger notifications.
//
// Units: metres, kilograms, seconds; angles in degrees wherever content writes them.
// World up is +Y. Layers are 0..31, taken from each object's layer; a layer mask is a
// 32-bit set of layers (bit n = layer n).
//
// How the parts meet, per fixed step (PhysicsWorld::Step):
//   1. structure: colliders, bodies and joints enabled since the last step get their
//      Bullet objects (built late, so an object tree waking in one go is built once);
//   2. transforms in: static colliders and kinematic bodies follow their transform, a
//      dynamic body whose transform was moved by hand is placed there; scale, layer and
//      parent changes rebuild what they affect;
//   3. Bullet steps once by the fixed step;
//   4. transforms out: every awake dynamic body writes its pose to its transform;
//   5. notifications: contact and trigger enter / stay / exit go to the components of
//      both objects (ICollisionListener), in a fixed order.
//
// Everything a component needs from its engine goes through PhysicsWorldOf, the one
// place that knows how an object finds its engine; ProvidePhysics is the engine's one
// line to offer a world.

#include <cstdint>
#include <functional>

namespace Platform {

class Component;
class GameObject;
class PhysicsWorld;
class Scene;
class ServiceRegistry;
class TypeRegistry;

// A set of layers; bit n is layer n.
struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << layer : 0u};
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int kLayerCount = 32;

// Whether a query reports trigger colliders. UseGlobal follows the world's
// QueriesHitTriggers setting (on by default).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Offers a physics world among an engine's services, made the first time something asks
// for it and stepped by the engine's physics-step hook, which keeps it. An engine calls
// this once, from its constructor.
void ProvidePhysics(ServiceRegistry& services, std::function<void(float)>& physicsStep);

// The physics world of the engine that runs `object`'s scene, made on first use. Null for
// an object that belongs to no scene (a dormant template) or under an engine that offers
// no physics.
PhysicsWorld* PhysicsWorldOf(const GameObject& object);
PhysicsWorld* PhysicsWorldOf(const Component& component);
// The physics world of the engine that runs `scene` (tests, tools and benchmarks).
PhysicsWorld* PhysicsWorldOf(const Scene& scene);

// Registers every component type of this folder.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace Platform
