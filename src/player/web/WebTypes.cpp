/*
 * Ties the two web component types to the string names under which the registry knows them.
 */
#include "player/web/WebTypes.h"

#include "platform/data/TypeRegistry.h"
#include "player/web/WebLine.h"
#include "player/web/WebProjectile.h"

namespace Corvane::Player {

void RegisterWebTypes(Platform::TypeRegistry& registry) {
    registry.Register<WebLine>("WebLine");
    registry.Register<WebProjectile>("WebProjectile");
}

}  // namespace Corvane::Player
