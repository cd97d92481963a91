#include "corvane/CorvaneTypes.h"

#include "enemies/EnemyTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace Corvane {

// Each game folder registers its own types from one function of its own; this is the
// one place that calls them all, in rank order.
void RegisterCorvaneTypes(Platform::TypeRegistry& registry) {
    EnemySystem::RegisterEnemyTypes(registry);
}

}  // namespace Corvane
