/*
 * Ties the camera components to the type names a registry knows them by, Camera first and then
 * VirtualCamera.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterCameraTypes(TypeRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<VirtualCamera>("VirtualCamera");
}

}  // namespace Platform
