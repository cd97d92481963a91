// The one place that knows how a component finds its engine's physics world, and how the
// engine steps it. Everything else in this folder asks PhysicsWorldOf.
//
// The world is one of the engine's services, reached through the caller's scene. It is
// made the first time something asks for it (most engines, a menu test's say, never
// need one) and rides in the engine's physics-step hook, which owns it: the engine
// destroys that hook after its scenes, so every collider has left the world before the
// world goes.

#include <memory>

#include "platform/log/Check.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {

// The engine's physics step: one Bullet step per fixed step, notifications after it.
struct PhysicsStep {
    std::shared_ptr<PhysicsWorld> world;
    void operator()(float fixedDelta) const { world->Step(fixedDelta); }
};

}  // namespace

void ProvidePhysics(ServiceRegistry& services, std::function<void(float)>& physicsStep) {
    services.ProvideOnDemand<PhysicsWorld>([&physicsStep]() -> PhysicsWorld& {
        if (auto* hook = physicsStep.target<PhysicsStep>())
            return *hook->world;
        PLATFORM_CHECK(!physicsStep, "the engine's physics step is taken by something else");
        PhysicsStep hook{std::make_shared<PhysicsWorld>()};
        PhysicsWorld& world = *hook.world;
        physicsStep = std::move(hook);
        return world;
    });
}

PhysicsWorld* PhysicsWorldOf(const GameObject& object) {
    if (object.IsDormant())
        return nullptr;
    return object.Services().Find<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorldOf(const Component& component) {
    return PhysicsWorldOf(component.GetGameObject());
}

PhysicsWorld* PhysicsWorldOf(const Scene& scene) {
    return scene.Services().Find<PhysicsWorld>();
}

}  // namespace Platform
