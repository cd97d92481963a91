#pragma once
// GameObject: a named node of a scene with a tag, a physics layer, an active flag, a
// Transform, an ordered list of components and children in sibling order. It owns its
// components and children. An object is "dormant" until it joins a scene: fields can
// be set freely and no life-cycle hook runs; joining a scene wakes it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/object/EngineObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Component;
class LifeCycle;
class RoutineScheduler;
class Scene;
class ServiceRegistry;
template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

// Out of line so the look-up templates below need no complete Component.
bool IsLiveComponent(const Component& c);

class GameObject final : public EngineObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    static std::unique_ptr<GameObject> Create(std::string name) {
        return std::make_unique<GameObject>(std::move(name));
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = static_cast<std::uint8_t>(layer < 0 ? 0 : (layer > 31 ? 31 : layer));
    }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    Scene* GetScene() const { return _scene; }
    bool IsDormant() const { return _scene == nullptr; }
    // The services of the engine this object's scene runs under. A dormant object has
    // none: asking is a failed check.
    ServiceRegistry& Services() const;

    // Hierarchy.
    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const { return _children[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Moves under `parent` (null: to the root of the object's scene). With
    // worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Adds a dormant object as the last child; it wakes if this object is in a scene.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    bool IsDescendantOf(const GameObject* other) const;
    // Descendant by a path of names joined by '/' ("" is this object).
    GameObject* Find(std::string_view path) const;
    // Names from the scene root down to this object, joined by '/'.
    std::string Path() const;

    // Components.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = MakeComponent<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(*c))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(*c))
                out.push_back(t);
        }
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->_activeInHierarchy && !o->IsDormant())
                continue;
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    // This object, then its descendants depth-first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsDormant() && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !IsDormant() && !_activeInHierarchy)
            return;
        GetComponents(out);
        for (auto& child : _children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    bool DestroyRequested() const { return _destroyRequested; }
    // This object or an ancestor is to be destroyed at the end of the frame.
    bool LeavingThisFrame() const { return _leaving; }
    // Destroyed, or inside its teardown (its OnDisable and OnDestroy calls): its subtree
    // and components may no longer change.
    bool BeingDestroyed() const { return _departure == Departure::TearingDown || !IsAlive(); }

private:
    friend class Scene;
    friend class SceneManager;
    friend class LifeCycle;
    friend class Component;
    friend class TreeCopy;
    friend void Destroy(GameObject*);

    void SetSceneRecursive(Scene* scene);
    std::size_t SubtreeSize() const;
    // This object and its descendants, depth-first in sibling order.
    void AppendSubtree(std::vector<GameObject*>& out);
    // Marks the object for destruction at the end of the frame, and its subtree leaving.
    void MarkDestroyRequested();
    // Brings _leaving in line with the flag and the parent's after either changed.
    void UpdateLeaving();
    // Switches the tree off while it is still in its scene, so OnDisable and the routines
    // it stops reach the services it ran under, then makes it dormant.
    void LeaveScene();
    LifeCycle& Life() const;
    RoutineScheduler& Routines() const;
    void RemoveComponentNow(Component& c);
    std::unique_ptr<GameObject> ReleaseChild(GameObject* child);
    // Brings activeInHierarchy and every component's state in line with the flags,
    // running Awake/OnEnable/OnDisable as needed, for this object and its subtree.
    void RefreshActive();
    void SyncComponent(Component& c);
    // Runs OnDisable and OnDestroy for the subtree and marks it dead; the caller frees it.
    void TearDown();
    std::vector<std::unique_ptr<GameObject>>& SiblingList();

    // What every walk of a tree reads (waking, starting, tearing down, copying) comes
    // first: with the life token before it, two cache lines of an object.
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint8_t _layer = 0;  // 0-31; a byte, so the flags below share its word
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    // Kept equal to _destroyRequested || parent's _leaving: asked for at every step of
    // waking and starting, where walking up the parents made a deep tree cost n·depth.
    bool _leaving = false;
    // Where the object is going while it changes state.
    enum class Departure : unsigned char {
        None,
        LeavingScene,  // being switched off before it goes dormant (LeaveScene)
        TearingDown,   // inside its teardown: OnDisable / OnDestroy of the subtree
    };
    Departure _departure = Departure::None;
    std::string _name;
    std::string _tag = "Untagged";
    Transform _transform;
};

}  // namespace Platform

#include "platform/scene/Component.h"
