/*
 * Turns trigger contacts into collected bills. The tag filters the contact, the MoneyBill is
 * looked up from the collider's object, and the result of Collect decides whether the counter and
 * the feedback follow.
 */
#include "world/PlayerInteraction.h"

#include <algorithm>

#include "game/contracts/FindContract.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeBuilder.h"
#include "world/MoneyBill.h"

namespace Corvane::World {

void PlayerInteraction::Describe(Platform::TypeBuilder<PlayerInteraction>& t) {
    t.Field("collectMoneyFeedbacks", &PlayerInteraction::collectMoneyFeedbacks);
}

void PlayerInteraction::OnTriggerEnter(Platform::Collider& other) {
    // Checked before the lookup, so untagged colliders never reach the warning below.
    if (!other.CompareTag(MoneyBill::kTag))
        return;
    MoneyBill* bill = Core::FindContract<MoneyBill>(&other.GetGameObject());
    if (!bill) {
        // Colliders are remembered by address for comparison alone; the stored pointers are never
        // dereferenced, so they need not stay valid.
        if (std::find(_warned.begin(), _warned.end(), &other) == _warned.end()) {
            _warned.push_back(&other);
            Platform::Log::Warning(
                "PlayerInteraction: \"{}\" is tagged \"Money\" but has no MoneyBill, ignored",
                other.GetGameObject().Path());
        }
        return;
    }
    // Both the hero's trigger and its capsule may touch the bill in one step: only the
    // first contact collects it.
    if (!bill->Collect(*this))
        return;
    ++_collected;
    if (collectMoneyFeedbacks)
        collectMoneyFeedbacks->Play();
}

}  // namespace Corvane::World
