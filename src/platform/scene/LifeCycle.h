#pragma once
// The dispatcher behind the per-frame hooks: one list per pass (FixedUpdate, Update,
// LateUpdate) of the enabled components on active objects whose class overrides that
// hook, each in activation order; the components still waiting for Start; and the
// deferred destructions of the frame. A pass costs one virtual call per component that
// has work in it, and nothing for the components whose hook is the empty default.

#include <cstddef>
#include <vector>

#include "platform/scene/Ref.h"

namespace Platform {

class Component;
class GameObject;

class LifeCycle {
public:
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void RunDeferredDestroys();

    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);

    // Enabled components on active objects, whatever hooks they have.
    std::size_t ActiveCount() const { return _activeCount; }

private:
    friend class GameObject;
    friend class Component;

    // Indices into _passes and Component::_slots.
    enum Pass : int { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPassCount };
    struct PassList {
        std::vector<Component*> items;  // null where a component left; swept by Compact
        std::size_t holes = 0;
    };

    void Activate(Component& c);
    void Deactivate(Component& c);
    // One pass over a list; components activated during it wait for the next.
    template <Pass P, void (Component::*Hook)()>
    void RunPass();
    void Compact(Pass p);

    PassList _passes[kPassCount];
    std::vector<Component*> _pendingStart;  // null where a component left
    // Handles: a scene torn down meanwhile (an unload) frees what was queued in it.
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::size_t _activeCount = 0;
    int _iterating = 0;
};

}  // namespace Platform
