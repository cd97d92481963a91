#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/log/Check.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/LifeCycle.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {

// The children of an object, copied so that callbacks run for one child may reorder or
// detach its siblings meanwhile. Most objects have a few children: those stay on the
// stack, so waking a copied tree does not allocate for each of its objects.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const ObjectList& children) : _size(children.size()) {
        if (_size > kInline) {
            _spill.resize(_size);
            _data = _spill.data();
        }
        for (std::size_t i = 0; i < _size; ++i)
            _data[i] = children[i].get();
    }
    GameObject* const* begin() const { return _data; }
    GameObject* const* end() const { return _data + _size; }

private:
    static constexpr std::size_t kInline = 8;
    std::size_t _size;
    GameObject* _inline[kInline];
    std::vector<GameObject*> _spill;
    GameObject** _data = _inline;
};

}  // namespace

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    MarkDead();
    // A large tree is freed from memory: its parts are asked for before they are needed.
    for (const auto& c : _components)
        __builtin_prefetch(c.get(), 1);
    for (const auto& ch : _children)
        __builtin_prefetch(ch.get(), 1);
    // Children and components go without callbacks: callbacks ran in TearDown when the
    // object was live; a dormant tree never woke.
    _children.clear();
    _components.clear();
}

ServiceRegistry& GameObject::Services() const {
    PLATFORM_CHECK(_scene != nullptr,
                   "\"{}\" is in no scene, so it runs under no engine's services", Path());
    return _scene->Services();
}

LifeCycle& GameObject::Life() const {
    return Services().Get<LifeCycle>();
}

RoutineScheduler& GameObject::Routines() const {
    return Services().Get<RoutineScheduler>();
}

namespace {
// A tree that is being torn down (or already was) has its OnDestroy order fixed and its
// life-cycle lists emptied: a child or component joining it, or an object leaving it,
// would be freed unseen or outlive its own teardown.
void CheckTreeMayChange(const GameObject& o, const char* change) {
    PLATFORM_CHECK(!o.BeingDestroyed(), "{} on \"{}\", which is {}", change, o.Path(),
                   o.IsAlive() ? "being destroyed" : "destroyed");
}
}  // namespace

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    RefreshActive();
}

void GameObject::SyncComponent(Component& c) {
    // A dead component is always marked destroying (its teardown does so first).
    const bool want = _activeInHierarchy && c._enabled && !c._destroying;
    if (want && !c._active) {
        c._active = true;
        Life().Activate(c);
        if (c._hooks & HookBit::OnEnable)
            c.OnEnable();
    } else if (!want && c._active) {
        c._active = false;
        Life().Deactivate(c);
        if (c._hooks & HookBit::OnDisable)
            c.OnDisable();
    }
}

void GameObject::RefreshActive() {
    const bool parentActive = _parent ? _parent->_activeInHierarchy : true;
    const bool now = _scene != nullptr && _departure != Departure::LeavingScene && _activeSelf &&
                     parentActive && IsAlive();
    if (now == _activeInHierarchy)
        return;
    // An object on its way out (destroyed this frame, or torn down with its scene) does
    // not wake: whatever it started would be cut short at the end of the frame.
    if (now && LeavingThisFrame())
        return;
    _activeInHierarchy = now;
    // A large tree wakes or sleeps from memory: its parts are asked for before they are
    // needed.
    for (const auto& c : _components)
        __builtin_prefetch(c.get(), 1);
    for (const auto& ch : _children)
        __builtin_prefetch(ch.get(), 1);
    if (now) {
        // Awake and OnEnable per component, in component order; then the children.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            // A callback deactivated us meanwhile, or destroyed this object or one above
            // it (a duplicate that removes itself in its Awake): no more of its work
            // starts, neither in its other components nor in its subtree.
            if (!_activeInHierarchy || LeavingThisFrame())
                return;
            Component* c = _components[i].get();
            if (!c->_awoken) {
                c->_awoken = true;
                if (c->_hooks & HookBit::Awake)
                    c->Awake();
            }
            if (_activeInHierarchy && !LeavingThisFrame())
                SyncComponent(*c);
        }
    } else {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_active)
                Routines().StopAll(*c);
            SyncComponent(*c);
        }
    }
    for (GameObject* ch : ChildSnapshot(_children)) {
        if (ch->_parent == this)
            ch->RefreshActive();
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    CheckTreeMayChange(*this, "AddComponent");
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    if (_activeInHierarchy) {
        c._awoken = true;
        if (c._hooks & HookBit::Awake)
            c.Awake();
        SyncComponent(c);
    }
    return c;
}

void GameObject::RemoveComponentNow(Component& c) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it == _components.end())
        return;
    if (c._active) {
        c._active = false;
        Life().Deactivate(c);
        if (c._hooks & HookBit::OnDisable)
            c.OnDisable();
    }
    Routines().StopAll(c);
    if (c._awoken && (c._hooks & HookBit::OnDestroy))
        c.OnDestroy();
    // Find again: OnDestroy may have added components.
    it = std::find_if(_components.begin(), _components.end(),
                      [&](auto& p) { return p.get() == &c; });
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
}

void GameObject::TearDown() {
    // From here on the subtree is leaving: nothing in it wakes again, and a destroy
    // request for it is already answered.
    MarkDestroyRequested();
    // The subtree depth-first, sized once: growing lists of a large tree made malloc
    // sweep every small block freed since, for each growth.
    std::vector<GameObject*> order;
    order.reserve(SubtreeSize());
    // From here on the subtree may not change (CheckTreeMayChange).
    CollectTearingDown(order);
    // Disable the whole subtree first, then destroy it, so OnDestroy handlers see a
    // quiet world.
    if (_activeInHierarchy) {
        _activeSelf = false;
        RefreshActive();
    }
    RoutineScheduler& routines = Routines();  // one scene, one engine for the whole subtree
    for (GameObject* o : order) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            // Only a teardown run from a handler meanwhile leaves dead ones here, and it
            // marks them destroying first: the flag spares reading every token.
            if (c->_destroying && !c->IsAlive())
                continue;
            routines.StopAll(*c);
            if (c->_awoken && (c->_hooks & HookBit::OnDestroy))
                c->OnDestroy();
            c->_destroying = true;
        }
    }
    // Marking writes every token: a component's token is asked for one object ahead,
    // once the component itself was asked for two objects ahead.
    auto prefetchComponents = [&](std::size_t k) {
        if (k < order.size()) {
            for (const auto& c : order[k]->_components)
                __builtin_prefetch(c.get());
        }
    };
    auto prefetchTokens = [&](std::size_t k) {
        if (k < order.size()) {
            __builtin_prefetch(order[k]->Token().get(), 1);
            for (const auto& c : order[k]->_components)
                __builtin_prefetch(c->Token().get(), 1);
        }
    };
    prefetchComponents(0);
    prefetchComponents(1);
    for (std::size_t k = 0; k < order.size(); ++k) {
        prefetchComponents(k + 2);
        prefetchTokens(k + 1);
        GameObject* o = order[k];
        for (auto& c : o->_components) {
            PLATFORM_CHECK(!c->_active, "a component of \"{}\" is still enabled as it is destroyed",
                           o->_name);
            c->_destroying = true;
            c->MarkDead();
        }
        o->MarkDead();
    }
}

std::size_t GameObject::SubtreeSize() const {
    std::size_t n = 1;
    for (const auto& ch : _children)
        n += ch->SubtreeSize();
    return n;
}

void GameObject::CollectTearingDown(std::vector<GameObject*>& out) {
    _departure = Departure::TearingDown;
    out.push_back(this);
    for (const auto& ch : _children)
        ch->CollectTearingDown(out);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& ch : _children)
        ch->SetSceneRecursive(scene);
}

ObjectList& GameObject::SiblingList() {
    if (_parent)
        return _parent->_children;
    return _scene->_roots;
}

int GameObject::SiblingIndex() const {
    if (!_parent && !_scene)
        return 0;
    auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return static_cast<int>(i);
    }
    PLATFORM_CHECK(false, "\"{}\" is missing from its parent's list of children", _name);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent && !_scene)
        return;
    auto& list = SiblingList();
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index)
        return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    if (!_parent && !_scene)
        return;
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

void GameObject::MarkDestroyRequested() {
    _destroyRequested = true;
    UpdateLeaving();
}

void GameObject::UpdateLeaving() {
    const bool leaving = _destroyRequested || (_parent && _parent->_leaving);
    if (leaving == _leaving)
        return;  // the subtree below already agrees with us
    _leaving = leaving;
    for (auto& ch : _children)
        ch->UpdateLeaving();
}

bool GameObject::IsDescendantOf(const GameObject* other) const {
    for (const GameObject* p = _parent; p; p = p->_parent) {
        if (p == other)
            return true;
    }
    return false;
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject* child) {
    auto it =
        std::find_if(_children.begin(), _children.end(), [&](auto& p) { return p.get() == child; });
    if (it == _children.end()) {
        // Asked for an object that is not ours: nothing to release. One that names us as
        // its parent yet is not in our list means the tree is broken.
        PLATFORM_CHECK(!child || child->_parent != this,
                       "\"{}\" names \"{}\" as its parent but is not among its children",
                       child->_name, _name);
        return nullptr;
    }
    auto owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    owned->UpdateLeaving();
    return owned;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    CheckTreeMayChange(*this, "AddChild");
    CheckTreeMayChange(*child, "AddChild (as the child)");
    GameObject& c = *child;
    c._parent = this;
    c.UpdateLeaving();
    _children.push_back(std::move(child));
    // A subtree shares one scene; building a dormant tree bottom-up needs no walk.
    if (c._scene != _scene)
        c.SetSceneRecursive(_scene);
    c.RefreshActive();
    return c;
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto owned = ReleaseChild(child);
    if (owned && owned->IsAlive())
        owned->LeaveScene();  // a detached tree is dormant again
    return owned;
}

void GameObject::LeaveScene() {
    _departure = Departure::LeavingScene;
    RefreshActive();
    SetSceneRecursive(nullptr);
    _departure = Departure::None;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    CheckTreeMayChange(*this, "SetParent");
    if (parent)
        CheckTreeMayChange(*parent, "SetParent (as the new parent)");
    // Between leaving its parent and becoming dormant the object is in no sibling list.
    PLATFORM_CHECK(_departure != Departure::LeavingScene,
                   "SetParent on \"{}\" while it leaves its scene", Path());
    if (parent == _parent && (parent || _scene))
        return;
    // Under itself or under its own descendant the subtree would own itself: a cycle no
    // walk of the tree ends on, and a tree nothing can ever free.
    PLATFORM_CHECK(parent != this && !(parent && parent->IsDescendantOf(this)),
                   "\"{}\" cannot move under itself or its own descendant \"{}\"", _name,
                   parent->_name);
    Scene* targetScene = parent ? parent->_scene : _scene;
    if (!targetScene)
        return;  // dormant objects are placed with AddChild / AddRoot

    const glm::vec3 worldPos = _transform.Position();
    const glm::quat worldRot = _transform.Rotation();
    const glm::vec3 worldScale = _transform.LossyScale();

    std::unique_ptr<GameObject> owned;
    if (_parent) {
        owned = _parent->ReleaseChild(this);
    } else if (_scene) {
        auto& roots = _scene->_roots;
        auto it =
            std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
        PLATFORM_CHECK(it != roots.end(), "\"{}\" is missing from the roots of its scene \"{}\"",
                       _name, _scene->Name());
        owned = std::move(*it);
        roots.erase(it);
    }
    PLATFORM_CHECK(owned != nullptr, "\"{}\" is missing from its parent's list of children", _name);

    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        _parent = nullptr;
        targetScene->_roots.push_back(std::move(owned));
    }
    UpdateLeaving();
    if (targetScene != _scene)
        SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        _transform.SetLocalScale({safeDiv(worldScale.x, parentScale.x),
                                  safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    RefreshActive();
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head.empty() || head == ".")
            continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->_children) {
            if (ch->_name == head && ch->IsAlive()) {
                next = ch.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = _name;
    for (const GameObject* o = _parent; o; o = o->_parent)
        p = o->_name + "/" + p;
    return p;
}

}  // namespace Platform
