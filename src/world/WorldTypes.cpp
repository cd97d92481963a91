/*
 * Ties the component classes of this folder to type names in the registry that the caller passes
 * in.
 */
#include "world/WorldTypes.h"

#include "platform/data/TypeRegistry.h"
#include "world/Bomb.h"
#include "world/FallObject.h"
#include "world/FallObjectAimTarget.h"
#include "world/Laser.h"
#include "world/MoneyBill.h"
#include "world/PlayerInteraction.h"
#include "world/TestObject.h"
#include "world/WalkPath.h"
#include "world/WalkPoint.h"
#include "world/WalkPointMoving.h"

namespace Corvane::World {

// The names are plain strings, separate from the C++ identifiers: renaming a class leaves its
// registered name as it was until the string is edited too. A new component type of this folder
// needs its own line here.
void RegisterWorldTypes(Platform::TypeRegistry& registry) {
    registry.Register<WalkPath>("WalkPath");
    registry.Register<WalkPoint>("WalkPoint");
    registry.Register<WalkPointMoving>("WalkPointMoving");
    registry.Register<MoneyBill>("MoneyBill");
    registry.Register<TestObject>("TestObject");
    registry.Register<PlayerInteraction>("PlayerInteraction");
    registry.Register<Laser>("Laser");
    registry.Register<Bomb>("Bomb");
    registry.Register<FallObject>("FallObject");
    registry.Register<FallObjectAimTarget>("FallObjectAimTarget");
}

}  // namespace Corvane::World
