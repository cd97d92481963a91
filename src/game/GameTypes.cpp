/*
 * Enters the level flow's component classes, LevelManager, Level and PoolManager, in the caller's
 * type registry under their class names.
 */
#include "game/GameTypes.h"

#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/PoolManager.h"
#include "platform/data/TypeRegistry.h"

namespace Corvane::Core {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    registry.Register<LevelManager>("LevelManager");
    registry.Register<Level>("Level");
    registry.Register<PoolManager>("PoolManager");
}

}  // namespace Corvane::Core
