/*
 * Sets off an explosion when the bomb is shot. GotShoot starts the feedback set and calls Blast at
 * once, while Disappear waits for the set to complete. Blast collects the enemies inside a sphere
 * and then tells each of them to die. The subscription to the feedback set outlasts single shots
 * and is released in OnDestroy.
 */
#include "world/Bomb.h"

#include <array>
#include <vector>

#include "enemies/Enemy.h"
#include "game/contracts/FindContract.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

glm::vec3 Bomb::GetInteractPoint(const glm::vec3&) {
    return GetTransform().Position() + offset;
}

void Bomb::GotShoot() {
    Platform::FeedbackPlayer* feedbacks = dieFeedbacks.Get();
    if (!feedbacks) {
        // Nothing to wait for: the blast still happens and the bomb is gone at once.
        Platform::Log::Warning("Bomb \"{}\": dieFeedbacks is not set; it blasts and disappears at once",
                               GetGameObject().Name());
        Blast();
        Disappear();
        return;
    }
    feedbacks->Play();
    // A second shot with the same player adds no second handler. If dieFeedbacks now names another
    // player, the handler moves from the old one to the new.
    if (_subscribedTo.Get() != feedbacks) {
        if (Platform::FeedbackPlayer* old = _subscribedTo.Get())
            old->OnComplete.Remove(_completeToken);
        _completeToken = feedbacks->OnComplete.Add([this] { Disappear(); }, this);
        _subscribedTo = feedbacks;
    }
    Blast();
}

void Bomb::Blast() {
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (!world)
        return;
    std::array<Platform::Collider*, kMaxBlastColliders> found;
    bool overflowed = false;
    // The sphere is centred on the bomb's position, without the offset used for aiming. With 130
    // colliders in range, 128 are handled and the overflow flag brings the warning.
    const int n = world->OverlapSphereNonAlloc(GetTransform().Position(), effectRadius, found,
                                               effectLayer,
                                               Platform::QueryTriggerInteraction::UseGlobal,
                                               &overflowed);
    if (overflowed)
        Platform::Log::Warning("Bomb \"{}\": more than {} colliders in the blast; the rest are spared",
                               GetGameObject().Name(), kMaxBlastColliders);
    // Every enemy is found before any is told: a death may switch colliders off or
    // destroy objects, which must not change what this blast reaches.
    std::vector<Platform::Ref<EnemySystem::Enemy>> enemies;
    enemies.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Colliders that lead to no enemy are dropped. An enemy with three colliders in the sphere
        // enters the list three times.
        if (auto* enemy = Core::FindContract<EnemySystem::Enemy>(&found[i]->GetGameObject()))
            enemies.emplace_back(enemy);
    }
    // One call per collider in the sphere, as the enemy's death sequence expects.
    for (auto& enemy : enemies) {
        // Looked up again just before the call, since an earlier death in this loop may have
        // destroyed this enemy.
        if (EnemySystem::Enemy* e = enemy.Get())
            e->DieExplosion(this);
    }
}

void Bomb::Disappear() {
    // The object is switched off, not destroyed, so the feedback subscription stays in place until
    // OnDestroy.
    GetGameObject().SetActive(false);
}

void Bomb::OnDestroy() {
    if (Platform::FeedbackPlayer* feedbacks = _subscribedTo.Get())
        feedbacks->OnComplete.Remove(_completeToken);
    _subscribedTo = nullptr;
}

void Bomb::Describe(Platform::TypeBuilder<Bomb>& t) {
    t.Field("effectLayer", &Bomb::effectLayer)
        .Field("effectRadius", &Bomb::effectRadius)
        .Field("offset", &Bomb::offset)
        .Field("dieFeedbacks", &Bomb::dieFeedbacks)
        .Field("sprite", &Bomb::sprite)
        .Field("color", &Bomb::color);
}

}  // namespace Corvane::World
