/*
 * Ties the enemies' component classes to text names in the type registry, one Register call per
 * class. The names are string literals, so renaming a class leaves its registered name as it was.
 * RegisterEnemyTypes keeps no state; whatever it adds lives in the caller's registry.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyCanvas.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnemyVision.h"
#include "enemies/EnemyWeapon.h"
#include "enemies/ProjectileImpact.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

namespace Corvane::EnemySystem {

void RegisterEnemyTypes(Platform::TypeRegistry& registry) {
    registry.Register<EnemyVision>("EnemyVision");
    registry.Register<EnemyManager>("EnemyManager");
    registry.Register<Enemy>("Enemy");
    registry.Register<EnemyAttacker>("EnemyAttacker");
    registry.Register<EnemyWeapon>("EnemyWeapon");
    registry.Register<EnemyProjectile>("EnemyProjectile");
    registry.Register<EnemyCanvas>("EnemyCanvas");
    registry.Register<ProjectileImpact>("ProjectileImpact");
}

}  // namespace Corvane::EnemySystem
