#pragma once
// Component: the base of every behaviour on a scene object. The engine calls the
// life-cycle hooks in this order: Awake (once, when the object is first active),
// OnEnable (each time it becomes enabled and active), Start (once, before its first
// Update), Update / LateUpdate every frame, FixedUpdate every fixed step, OnDisable,
// OnDestroy. All hooks do nothing by default.

#include <string>
#include <vector>

#include "platform/object/EngineObject.h"
#include "platform/routine/Routine.h"

namespace Platform {

class GameObject;
class ServiceRegistry;
class Transform;
struct TypeInfo;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    // The services of the engine its object's scene runs under (the object's Services).
    ServiceRegistry& Services() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _active; }
    bool Started() const { return _started; }
    // Destroy was asked for: the component goes at the end of the frame and no pass or
    // notification reaches it meanwhile.
    bool DestroyRequested() const { return _destroying; }

    // Registered type (name and fields); null for types that never registered.
    const TypeInfo* Type() const;
    std::string TypeName() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed routines owned by this component. They stop when stopped here, when the
    // component is destroyed and when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class LifeCycle;
    friend void Destroy(Component*);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _active = false;  // OnEnable called, OnDisable not yet
    bool _started = false;
    bool _destroying = false;
    std::size_t _slot = static_cast<std::size_t>(-1);  // index in the active list
};

// Deferred destruction: the object or component goes at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace Platform

#include "platform/scene/GameObject.h"

namespace Platform {
template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
}  // namespace Platform
