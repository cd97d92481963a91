#include "corvane/CorvaneTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "player/PlayerTypes.h"

namespace Corvane {

// Each game folder registers its own types from one function of its own; this is the
// one place that calls them all, in rank order.
void RegisterCorvaneTypes(Platform::TypeRegistry& registry) {
    Player::RegisterPlayerTypes(registry);
}

}  // namespace Corvane
