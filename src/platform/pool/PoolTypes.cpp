/*
 * Enters ObjectPool in the type registry under the name that level data uses.
 */
#include "platform/pool/PoolTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterPoolTypes(TypeRegistry& registry) {
    registry.Register<ObjectPool>("ObjectPool");
}

}  // namespace Platform
