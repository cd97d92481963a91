/*
 * Keeps one index into a list of scene objects, moves it round the list as objects are handed out,
 * and can switch the whole list off.
 */
#include "ui/pool/SimplePool.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"

namespace Tessel::Modules::PoolSystem {

Platform::GameObject* SimplePool::NextObject() {
    if (gameObjects.empty()) {
        Platform::Log::Warning("SimplePool on {} has no objects to hand out",
                               GetGameObject().Name());
        return nullptr;
    }
    // The list may have shrunk since the last call.
    if (_currentIndex >= gameObjects.size())
        _currentIndex = 0;
    Platform::GameObject* next = gameObjects[_currentIndex].Get();
    // With three objects the index runs 0, 1, 2, 0; an empty entry still uses up its turn and
    // gives null.
    _currentIndex = (_currentIndex + 1) % gameObjects.size();
    return next;
}

void SimplePool::DespawnAll() {
    for (auto& o : gameObjects) {
        if (o)
            o->SetActive(false);
    }
}

void SimplePool::Describe(Platform::TypeBuilder<SimplePool>& t) {
    t.Field("gameObjects", &SimplePool::gameObjects);
}

}  // namespace Tessel::Modules::PoolSystem
