#include "platform/scene/LifeCycle.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Platform {

void LifeCycle::Activate(Component& c) {
    c._slot = _active.size();
    _active.push_back(&c);
    ++_activeCount;
    if (!c._started)
        _pendingStart.push_back(&c);
}

void LifeCycle::Deactivate(Component& c) {
    if (c._slot < _active.size() && _active[c._slot] == &c) {
        _active[c._slot] = nullptr;
        ++_holes;
        --_activeCount;
    }
    c._slot = static_cast<std::size_t>(-1);
    // Only components that never started wait in the Start list.
    if (!c._started)
        std::replace(_pendingStart.begin(), _pendingStart.end(), &c,
                     static_cast<Component*>(nullptr));
    // Sweeping on every removal made destroying k components among n cost k·n. The
    // passes skip holes and sweep after running; between passes the list is swept only
    // once holes are half of it, which keeps removal amortised O(1) and the list bounded.
    if (_holes * 2 > _active.size())
        Compact();
}

void LifeCycle::Compact() {
    if (_iterating > 0 || _holes == 0)
        return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _active.size(); ++r) {
        if (Component* c = _active[r]) {
            c->_slot = w;
            _active[w++] = c;
        }
    }
    _active.resize(w);
    _holes = 0;
}

namespace {
// The passes are bound by fetching each component (its flags and its vtable pointer)
// from memory; asking for a few components ahead overlaps those fetches.
constexpr std::size_t kPrefetchDistance = 8;
inline void PrefetchAhead(const std::vector<Component*>& list, std::size_t i, std::size_t n) {
    if (i + kPrefetchDistance < n)
        __builtin_prefetch(list[i + kPrefetchDistance]);
}

struct IterationGuard {
    int& depth;
    explicit IterationGuard(int& d) : depth(d) { ++depth; }
    ~IterationGuard() { --depth; }
};
}  // namespace

void LifeCycle::RunStarts() {
    // Components enabled by a Start get their Start in the same pass.
    while (!_pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingStart);
        for (Component* c : batch) {
            if (!c || c->_started || !c->_active)
                continue;
            // A component whose object is already on its way out never starts (a
            // duplicate root destroyed in its Awake must not start its children's work).
            if (c->_destroying || c->GetGameObject().LeavingThisFrame())
                continue;
            c->_started = true;
            c->Start();
        }
    }
}

template <void (Component::*Hook)()>
void LifeCycle::RunHook() {
    {
        IterationGuard g(_iterating);
        const std::size_t n = _active.size();
        for (std::size_t i = 0; i < n; ++i) {
            PrefetchAhead(_active, i, n);
            Component* c = _active[i];
            if (c && c->_started)
                (c->*Hook)();
        }
    }
    Compact();
}

void LifeCycle::RunUpdates() {
    RunHook<&Component::Update>();
}

void LifeCycle::RunLateUpdates() {
    RunHook<&Component::LateUpdate>();
}

void LifeCycle::RunFixedUpdates() {
    RunHook<&Component::FixedUpdate>();
}

void LifeCycle::RequestDestroy(GameObject& object) {
    if (object._destroyRequested)
        return;
    object._destroyRequested = true;
    _destroyObjects.push_back(&object);
}

void LifeCycle::RequestDestroy(Component& component) {
    if (component._destroying)
        return;
    component._destroying = true;
    _destroyComponents.push_back(&component);
}

void LifeCycle::RunDeferredDestroys() {
    // Destroys can request more destroys (OnDestroy handlers); run until quiet.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(_destroyComponents);
        std::vector<std::shared_ptr<LifeToken>> compTokens;
        for (Component* c : comps)
            compTokens.push_back(c->Token());
        for (std::size_t i = 0; i < comps.size(); ++i) {
            if (!compTokens[i]->alive)
                continue;
            Component* c = comps[i];
            c->GetGameObject().RemoveComponentNow(*c);
        }

        std::vector<GameObject*> objs;
        objs.swap(_destroyObjects);
        std::vector<std::shared_ptr<LifeToken>> tokens;
        for (GameObject* o : objs)
            tokens.push_back(o->Token());
        for (std::size_t i = 0; i < objs.size(); ++i) {
            if (!tokens[i]->alive)
                continue;  // went with an ancestor
            GameObject* o = objs[i];
            o->TearDown();
            std::unique_ptr<GameObject> owned;
            if (o->Parent()) {
                owned = o->Parent()->DetachChild(o);
            } else if (o->GetScene()) {
                owned = o->GetScene()->DetachRoot(o);
            }
            // `owned` frees the subtree here.
        }
    }
}

}  // namespace Platform
