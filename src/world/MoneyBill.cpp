/*
 * Lets a bill be collected once: the first Collect sets the flag, deactivates the object and
 * returns true, and later calls return false.
 */
#include "world/MoneyBill.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

void MoneyBill::Describe(Platform::TypeBuilder<MoneyBill>& t) {
    t.Field("sprite", &MoneyBill::sprite).Field("color", &MoneyBill::color);
}

bool MoneyBill::Collect(PlayerInteraction& /*playerInteraction*/) {
    if (_collected)
        return false;
    _collected = true;
    GetGameObject().SetActive(false);
    return true;
}

}  // namespace Corvane::World
