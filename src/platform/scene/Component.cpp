#include "platform/scene/Component.h"

#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LifeCycle.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

bool IsLiveComponent(const Component& c) {
    return c.IsAlive();
}

Component::~Component() {
    // The passes hold raw pointers: a component freed while still listed would be called
    // after its memory is gone.
    PLATFORM_CHECK(!_active, "a component is destroyed while its object still runs it");
    MarkDead();
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

ServiceRegistry& Component::Services() const {
    PLATFORM_CHECK(_gameObject != nullptr, "a {} on no object runs under no engine's services",
                   TypeName());
    return _gameObject->Services();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (_gameObject)
        _gameObject->SyncComponent(*this);
}

const TypeInfo* Component::Type() const {
    return TypeRegistry::Global().Find(typeid(*this));
}

std::string Component::TypeName() const {
    const TypeInfo* t = Type();
    return t ? t->name : std::string(typeid(*this).name());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_active) {
        Log::Warning("Routine of {} on \"{}\" not started: the object is inactive", TypeName(),
                     _gameObject ? _gameObject->Name() : std::string("?"));
        return {};
    }
    return Services().Get<RoutineScheduler>().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
}
void Component::StopAllRoutines() {
    // Routines run only while the component is active, and leaving the scene stops them:
    // a dormant object has none.
    if (_gameObject && !_gameObject->IsDormant())
        Services().Get<RoutineScheduler>().StopAll(*this);
}

// An object already inside its teardown goes with it; queueing it again would leave the
// queue pointing at freed memory.
void Destroy(GameObject* object) {
    if (object && !object->BeingDestroyed() && !object->IsDormant())
        object->Services().Get<LifeCycle>().RequestDestroy(*object);
}

// A dormant object's components run no hooks and sit in no pass: there is nothing to
// defer to, and nothing to tell, as for dormant objects.
void Destroy(Component* component) {
    if (!component || !component->IsAlive() || !component->_gameObject)
        return;
    GameObject& object = component->GetGameObject();
    if (!object.BeingDestroyed() && !object.IsDormant())
        object.Services().Get<LifeCycle>().RequestDestroy(*component);
}

}  // namespace Platform
