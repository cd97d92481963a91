// The one place that knows how a component finds its engine's physics world, and how the
// engine steps it. Everything else in this folder asks PhysicsWorldOf.
//
// Today the engine is reached through its process-wide accessor and the world rides in the
// engine's physics-step hook, which owns it: the engine destroys the hook after its scenes,
// so every collider has left the world before the world goes.

#include <memory>

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Check.h"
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

PhysicsWorld* EngineWorld() {
    if (!Engine::Exists())
        return nullptr;
    Engine& engine = Engine::Get();
    if (auto* hook = engine.physicsStep.target<PhysicsStep>())
        return hook->world.get();
    PLATFORM_CHECK(!engine.physicsStep, "the engine's physics step is taken by something else");
    PhysicsStep hook{std::make_shared<PhysicsWorld>()};
    PhysicsWorld* world = hook.world.get();
    engine.physicsStep = std::move(hook);
    return world;
}

}  // namespace

PhysicsWorld* PhysicsWorldOf(const GameObject& object) {
    if (object.IsDormant())
        return nullptr;
    return EngineWorld();
}

PhysicsWorld* PhysicsWorldOf(const Component& component) {
    return PhysicsWorldOf(component.GetGameObject());
}

PhysicsWorld* PhysicsWorldOf(const Scene&) {
    return EngineWorld();
}

// Until every layer registers its types from one call at start, this folder's register
// when the program loads.
[[maybe_unused]] static const bool kPhysicsTypesRegistered = [] {
    RegisterPhysicsTypes(TypeRegistry::Global());
    return true;
}();

}  // namespace Platform
