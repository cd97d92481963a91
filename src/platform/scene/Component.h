#pragma once
// Component: the base of every behaviour on a scene object. The engine calls the
// life-cycle hooks in this order: Awake (once, when the object is first active),
// OnEnable (each time it becomes enabled and active), Start (once, before its first
// Update), Update / LateUpdate every frame, FixedUpdate every fixed step, OnDisable,
// OnDestroy. All hooks do nothing by default.
//
// The per-frame passes visit only the components whose class overrides the pass's hook,
// so an empty default costs nothing. Which hooks a class overrides is read from its type
// when the engine creates the component (MakeComponent<T>, GameObject::AddComponent<T>,
// the type registry's factories); a component made any other way is visited by every
// pass, which is correct, only slower.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object/EngineObject.h"
#include "platform/routine/Routine.h"

namespace Platform {

class GameObject;
class ServiceRegistry;
class Transform;
struct TypeInfo;
class Component;

// The hooks a component class overrides, one bit each.
using HookMask = std::uint8_t;
namespace HookBit {
inline constexpr HookMask Start = 1;
inline constexpr HookMask FixedUpdate = 2;
inline constexpr HookMask Update = 4;
inline constexpr HookMask LateUpdate = 8;
inline constexpr HookMask All = Start | FixedUpdate | Update | LateUpdate;
}  // namespace HookBit

// A hook counts as the default only when naming it on T yields Component's own
// function; one T overrides, overloads or hides from us (private) counts as overridden.
template <typename T>
consteval HookMask HooksOf() {
    using Default = void (Component::*)();
    HookMask mask = 0;
    if constexpr (!requires {
                      { &T::Start } -> std::same_as<Default>;
                  })
        mask |= HookBit::Start;
    if constexpr (!requires {
                      { &T::FixedUpdate } -> std::same_as<Default>;
                  })
        mask |= HookBit::FixedUpdate;
    if constexpr (!requires {
                      { &T::Update } -> std::same_as<Default>;
                  })
        mask |= HookBit::Update;
    if constexpr (!requires {
                      { &T::LateUpdate } -> std::same_as<Default>;
                  })
        mask |= HookBit::LateUpdate;
    return mask;
}

// A new component of type T that the passes know the hooks of.
template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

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
    // The per-frame hooks the passes call on this component.
    HookMask Hooks() const { return _hooks; }
    // Destroy was asked for: the component goes at the end of the frame. Its per-frame
    // hooks run until then; notifications (pointer events) pass it by.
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
    friend class TreeCopy;
    friend void Destroy(Component*);
    template <typename T, typename... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);

    // Slots in the pass lists (FixedUpdate, Update, LateUpdate); kNoSlot when not listed.
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
    static constexpr int kPassCount = 3;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _active = false;  // OnEnable called, OnDisable not yet: listed in the passes
    bool _started = false;
    bool _destroying = false;
    HookMask _hooks = HookBit::All;
    std::uint32_t _slots[kPassCount] = {kNoSlot, kNoSlot, kNoSlot};
    std::uint32_t _startSlot = kNoSlot;  // index in the list waiting for Start
};

template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*component)._hooks = HooksOf<T>();
    return component;
}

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
