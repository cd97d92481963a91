/*
 * Hands out copies of a template and takes them back through two lists, one of idle copies and one
 * of spawned ones. Spawn moves a copy from idle to spawned or makes a new one, and Despawn moves
 * it back. Both lists hold references to objects the game may destroy by itself, so the operations
 * that change them call Forget first and can then rely on the entries that remain.
 */
#include "platform/pool/ObjectPool.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"

namespace Platform {

void ObjectPool::Describe(TypeBuilder<ObjectPool>& t) {
    t.Field("prefab", &ObjectPool::prefab)
        .Field("preload", &ObjectPool::preload)
        .Field("capacity", &ObjectPool::capacity);
}

void ObjectPool::Awake() {
    Prewarm(preload);
}

void ObjectPool::Forget() {
    // Objects leaving the scene this frame still resolve, but must not be handed out again.
    auto gone = [](const Ref<GameObject>& r) { return !r.Get() || r->LeavingThisFrame(); };
    std::erase_if(_idle, gone);
    std::erase_if(_spawned, gone);
}

GameObject* ObjectPool::MakeCopy() {
    GameObject* original = prefab.Get();
    if (!original)
        return nullptr;
    // Copied dormant and switched off before it joins the scene, so an idle copy never
    // wakes: its Awake runs on its first spawn, as for an object made then.
    auto copy = CloneTree(*original);
    copy->SetActive(false);
    return &GetGameObject().AddChild(std::move(copy));
}

void ObjectPool::Prewarm(int count) {
    Forget();
    // Capacity covers idle and spawned copies together: with a capacity of 10 and 8 spawned,
    // Prewarm(5) stops at 2 idle.
    while (static_cast<int>(_idle.size()) < count &&
           (capacity <= 0 || static_cast<int>(_idle.size() + _spawned.size()) < capacity)) {
        GameObject* copy = MakeCopy();
        if (!copy)
            return;
        _idle.emplace_back(copy);
    }
}

GameObject* ObjectPool::Spawn(const glm::vec3& position, const glm::quat& rotation,
                              GameObject* parent) {
    Forget();
    GameObject* object = nullptr;
    if (!_idle.empty()) {
        // The copy returned last goes out first.
        object = _idle.back().Get();
        _idle.pop_back();
    } else if (!prefab.Get()) {
        Log::Warning("ObjectPool on \"{}\" has no prefab to spawn", GetGameObject().Path());
        return nullptr;
    } else if (capacity > 0 && static_cast<int>(_spawned.size()) >= capacity) {
        Log::Warning("ObjectPool on \"{}\" is at its capacity of {}", GetGameObject().Path(),
                     capacity);
        return nullptr;
    } else {
        object = MakeCopy();
    }
    // Parent before pose, so the new parent cannot shift it, and activation last, so code that
    // runs on waking finds the object in its place.
    object->SetParent(parent, false);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    _spawned.emplace_back(object);
    object->SetActive(true);
    Notify(*object, true);
    return object;
}

bool ObjectPool::Despawn(GameObject* object) {
    Forget();
    auto it = std::find_if(_spawned.begin(), _spawned.end(),
                           [&](const Ref<GameObject>& r) { return r.Get() == object; });
    if (!object || it == _spawned.end()) {
        Log::Warning("ObjectPool on \"{}\" did not spawn \"{}\"", GetGameObject().Path(),
                     object ? object->Path() : std::string("null"));
        return false;
    }
    // Removed before OnDespawn runs, so a nested Despawn of the same object is refused instead of
    // repeating. It joins the idle list last, so the callbacks cannot be handed this copy by
    // Spawn.
    _spawned.erase(it);
    Notify(*object, false);
    object->SetActive(false);
    object->SetParent(&GetGameObject(), false);
    _idle.emplace_back(object);
    return true;
}

void ObjectPool::DespawnAll() {
    Forget();
    // Walks a copy of the list because Despawn erases from the original.
    auto spawned = _spawned;
    for (auto& r : spawned) {
        if (GameObject* o = r.Get())
            Despawn(o);
    }
}

int ObjectPool::SpawnedCount() const {
    // A const method cannot call Forget, so stale entries are skipped while counting.
    return static_cast<int>(std::count_if(_spawned.begin(), _spawned.end(), [](const auto& r) {
        return r.Get() && !r->LeavingThisFrame();
    }));
}

int ObjectPool::IdleCount() const {
    return static_cast<int>(std::count_if(_idle.begin(), _idle.end(), [](const auto& r) {
        return r.Get() && !r->LeavingThisFrame();
    }));
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
    return object && std::any_of(_spawned.begin(), _spawned.end(),
                                 [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

void ObjectPool::Notify(GameObject& object, bool spawned) {
    for (IPoolable* p : object.GetComponentsInChildren<IPoolable>(true)) {
        if (spawned)
            p->OnSpawn();
        else
            p->OnDespawn();
    }
}

}  // namespace Platform
