#include "platform/scene/LifeCycle.h"

#include <algorithm>

#include "platform/log/Check.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {
// The hook each pass list holds, by LifeCycle::Pass.
constexpr HookMask kPassHook[] = {HookBit::FixedUpdate, HookBit::Update, HookBit::LateUpdate};
}  // namespace

void LifeCycle::Activate(Component& c) {
    for (int p = 0; p < kPassCount; ++p) {
        if (!(c._hooks & kPassHook[p]))
            continue;
        PassList& pass = _passes[p];
        c._slots[p] = static_cast<std::uint32_t>(pass.items.size());
        pass.items.push_back(&c);
    }
    ++_activeCount;
    if (!c._started && c._startSlot == Component::kNoSlot) {
        c._startSlot = static_cast<std::uint32_t>(_pendingStart.size());
        _pendingStart.push_back(&c);
    }
}

void LifeCycle::Deactivate(Component& c) {
    for (int p = 0; p < kPassCount; ++p) {
        std::uint32_t& slot = c._slots[p];
        if (slot == Component::kNoSlot)
            continue;
        PassList& pass = _passes[p];
        PLATFORM_CHECK(slot < pass.items.size() && pass.items[slot] == &c,
                       "a component leaving pass {} is not where the pass list has it", p);
        pass.items[slot] = nullptr;
        slot = Component::kNoSlot;
        ++pass.holes;
        // Sweeping on every removal made destroying k components among n cost k·n. The
        // passes skip holes and sweep after running; between passes a list is swept only
        // once holes are half of it, which keeps removal amortised O(1) and lists bounded.
        if (pass.holes * 2 > pass.items.size())
            Compact(static_cast<Pass>(p));
    }
    --_activeCount;
    // Out of the Start list by its index: scanning the list made destroying k components
    // woken in the same frame cost k times the components woken.
    if (c._startSlot != Component::kNoSlot) {
        PLATFORM_CHECK(c._startSlot < _pendingStart.size() && _pendingStart[c._startSlot] == &c,
                       "a component waiting for Start is not where the Start list has it");
        _pendingStart[c._startSlot] = nullptr;
        c._startSlot = Component::kNoSlot;
    }
}

void LifeCycle::Compact(Pass p) {
    PassList& pass = _passes[p];
    if (_iterating > 0 || pass.holes == 0)
        return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < pass.items.size(); ++r) {
        if (Component* c = pass.items[r]) {
            c->_slots[p] = static_cast<std::uint32_t>(w);
            pass.items[w++] = c;
        }
    }
    pass.items.resize(w);
    pass.holes = 0;
}

namespace {
// The passes are bound by fetching each component (its flags and its vtable pointer)
// from memory; asking for components ahead overlaps those fetches. Far enough ahead to
// cover a miss to memory at a few nanoseconds a component.
constexpr std::size_t kPrefetchDistance = 16;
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
    // Components enabled by a Start are appended and get their Start in the same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        PrefetchAhead(_pendingStart, i, _pendingStart.size());
        Component* c = _pendingStart[i];
        if (!c)
            continue;
        c->_startSlot = Component::kNoSlot;
        if (c->_started || !c->_active)
            continue;
        // A component whose object is already on its way out never starts (a duplicate
        // root destroyed in its Awake must not start its children's work).
        if (c->_destroying || c->GetGameObject().LeavingThisFrame())
            continue;
        c->_started = true;
        if (c->_hooks & HookBit::Start)
            c->Start();
    }
    _pendingStart.clear();
}

template <LifeCycle::Pass P, void (Component::*Hook)()>
void LifeCycle::RunPass() {
    {
        IterationGuard g(_iterating);
        // Indexed, not iterated: a hook that enables a component appends to the list.
        std::vector<Component*>& items = _passes[P].items;
        const std::size_t n = items.size();
        for (std::size_t i = 0; i < n; ++i) {
            PrefetchAhead(items, i, n);
            Component* c = items[i];
            if (!c)
                continue;
            // Listed means enabled on a live, active object: disabling and destroying
            // take a component out of every list before it goes.
            PLATFORM_CHECK(c->_active, "a disabled or destroyed component is still in pass {}",
                           static_cast<int>(P));
            if (c->_started)
                (c->*Hook)();
        }
    }
    Compact(P);
}

void LifeCycle::RunUpdates() {
    RunPass<kUpdatePass, &Component::Update>();
}

void LifeCycle::RunLateUpdates() {
    RunPass<kLateUpdatePass, &Component::LateUpdate>();
}

void LifeCycle::RunFixedUpdates() {
    RunPass<kFixedUpdatePass, &Component::FixedUpdate>();
}

void LifeCycle::RequestDestroy(GameObject& object) {
    if (object._destroyRequested)
        return;
    object.MarkDestroyRequested();
    _destroyObjects.emplace_back(&object);
}

void LifeCycle::RequestDestroy(Component& component) {
    if (component._destroying)
        return;
    component._destroying = true;
    _destroyComponents.emplace_back(&component);
}

void LifeCycle::RunDeferredDestroys() {
    // Destroys can request more destroys (OnDestroy handlers); run until quiet.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(_destroyComponents);
        for (const Ref<Component>& ref : comps) {
            if (Component* c = ref.Get())
                c->GetGameObject().RemoveComponentNow(*c);
        }

        std::vector<Ref<GameObject>> objs;
        objs.swap(_destroyObjects);
        for (const Ref<GameObject>& ref : objs) {
            GameObject* o = ref.Get();
            if (!o)
                continue;  // went with an ancestor, or with its scene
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
