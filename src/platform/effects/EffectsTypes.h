#pragma once

namespace Platform {

class TypeRegistry;

// Registers VisionCone, Outline, OffScreenMarker, PostProcessVolume and LineRenderer.
void RegisterEffectsTypes(TypeRegistry& registry);

}  // namespace Platform
