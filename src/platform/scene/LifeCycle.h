#pragma once
// The dispatcher behind the per-frame hooks: a flat list of enabled components on
// active objects (in activation order), the components still waiting for Start, and
// the deferred destructions of the frame. Flat lists keep the per-frame cost to one
// virtual call per component.

#include <cstddef>
#include <vector>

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

    std::size_t ActiveCount() const { return _activeCount; }

private:
    friend class GameObject;
    friend class Component;
    void Activate(Component& c);
    void Deactivate(Component& c);
    // One pass over the active list; components activated during it wait for the next.
    template <void (Component::*Hook)()>
    void RunHook();
    void Compact();

    std::vector<Component*> _active;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _destroyComponents;
    std::vector<GameObject*> _destroyObjects;
    std::size_t _activeCount = 0;
    int _iterating = 0;
    std::size_t _holes = 0;  // null slots in _active, swept by Compact
};

}  // namespace Platform
