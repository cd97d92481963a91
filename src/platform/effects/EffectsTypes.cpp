/*
 * Puts the five effect components into a TypeRegistry, each under a string equal to its class
 * name. The component headers are included because Register takes each class as a template
 * argument.
 */
#include "platform/effects/EffectsTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/effects/VisionCone.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterEffectsTypes(TypeRegistry& registry) {
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<OffScreenMarker>("OffScreenMarker");
    registry.Register<Outline>("Outline");
    registry.Register<PostProcessVolume>("PostProcessVolume");
    registry.Register<VisionCone>("VisionCone");
}

}  // namespace Platform
