#pragma once
// The collision listeners among one object's components, found once and reused while the
// object's component list stays the same. Looking them up with dynamic_cast on every
// notification of every step cost more than the step itself on a pile of resting boxes.
//
// The cache holds the life tokens of the components it saw: a held token cannot be freed,
// so a new component can never take an old one's token address and pass for it.

#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"

namespace Platform {

class ICollisionListener;

class ListenerCache {
public:
    struct Entry {
        std::shared_ptr<LifeToken> token;
        Component* component = nullptr;
        ICollisionListener* listener = nullptr;
    };

    // The listeners of `object` (refreshed first when its components changed).
    const std::vector<Entry>& Of(const GameObject& object) {
        if (!Matches(object))
            Rebuild(object);
        return _listeners;
    }
    bool Any(const GameObject& object) { return !Of(object).empty(); }
    void Clear() {
        _seen.clear();
        _listeners.clear();
    }

private:
    bool Matches(const GameObject& object) const {
        const auto& components = object.Components();
        if (components.size() != _seen.size())
            return false;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (components[i]->Token().get() != _seen[i].get())
                return false;
        }
        return true;
    }
    void Rebuild(const GameObject& object);

    std::vector<std::shared_ptr<LifeToken>> _seen;
    std::vector<Entry> _listeners;
};

}  // namespace Platform
