#pragma once
// An object pool: copies of one template object handed out and taken back instead of
// made and destroyed (projectiles, impact effects). Idle copies wait inactive under the
// pool's object; a spawned copy is placed, parented and activated, and components of its
// tree that implement IPoolable hear about it. Copies the game destroys itself are
// forgotten, never handed out again.
//
//     {"type": "ObjectPool", "prefab": "Pool/Projectile", "preload": 8}
//
// The template is an object of the same file, normally kept inactive so it takes no
// part in the level itself.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
};

class ObjectPool : public Component {
public:
    static void Describe(TypeBuilder<ObjectPool>& t);

    Ref<GameObject> prefab;
    int preload = 0;   // idle copies made at creation
    int capacity = 0;  // most copies alive at once; 0: no limit

    // An active copy at the world position and rotation, under `parent` (null: a root of
    // the pool's scene). Null, with a warning, without a template or at capacity.
    GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation,
                      GameObject* parent = nullptr);
    // Takes a copy back (inactive, under the pool). False, with a warning, for an object
    // this pool did not hand out or that is already idle.
    bool Despawn(GameObject* object);
    void DespawnAll();
    // Makes idle copies until `count` are idle.
    void Prewarm(int count);

    int SpawnedCount() const;
    int IdleCount() const;
    bool IsSpawned(const GameObject* object) const;

    void Awake() override;

private:
    GameObject* MakeCopy();
    void Forget();
    static void Notify(GameObject& object, bool spawned);

    std::vector<Ref<GameObject>> _idle;
    std::vector<Ref<GameObject>> _spawned;
};

}  // namespace Platform
