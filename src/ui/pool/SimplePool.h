#pragma once
// SimplePool: a round-robin pool over objects prepared in the scene. It hands them out in
// turn and hides them on request; it creates nothing and tracks no use, so an object
// handed out again while still in use is simply reused.

#include <cstddef>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::PoolSystem {

class SimplePool : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> gameObjects;

    // The component T of the next object, or none when it has none. The object is not
    // made visible: that is the caller's. An empty pool answers none with a warning
    // rather than indexing nothing.
    template <typename T>
    T* GetNextObject() {
        Platform::GameObject* next = NextObject();
        return next ? next->GetComponent<T>() : nullptr;
    }

    // Hides the object of `item`, whether or not it is one of the pool's.
    template <typename T>
    void Despawn(T* item) {
        if (item)
            item->GetGameObject().SetActive(false);
    }

    void DespawnAll();

    std::size_t CurrentIndex() const { return _currentIndex; }

    static void Describe(Platform::TypeBuilder<SimplePool>& t);

private:
    Platform::GameObject* NextObject();

    std::size_t _currentIndex = 0;
};

}  // namespace Tessel::Modules::PoolSystem
