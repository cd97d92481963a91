/*
 * Makes the particle component known to the registry it is given, under the name "ParticleSystem".
 */
#include "platform/particles/ParticleTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterParticleTypes(TypeRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace Platform
