#include "platform/scene/Component.h"

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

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
    return Engine::Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    Engine::Routines().StopAll(*this);
}

void Destroy(GameObject* object) {
    if (object && object->IsAlive() && !object->IsDormant())
        Engine::Life().RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (component && component->IsAlive())
        Engine::Life().RequestDestroy(*component);
}

}  // namespace Platform
