#pragma once
// The camera subsystem: the rendering camera (Camera), the virtual cameras that say where
// it should be (VirtualCamera) and the shake they carry. Cameras are plain data that
// works headless: projections use the Screen of the engine the camera's scene runs under
// (its 720x1280 default when nothing provides one), and the renderer reads the matrices.
//
// Conventions: the camera looks along its object's +Z with +Y up; screen points are
// pixels with the origin at the bottom left; the z of a screen point is the distance in
// front of the camera along its forward axis, in world units.

#include <glm/glm.hpp>

#include "platform/math/Ray.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class ServiceRegistry;
class VirtualCamera;

class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    // Follow the live virtual camera of highest priority, after every LateUpdate.
    bool followVirtualCameras = true;

    // The camera tagged "MainCamera" that is active and enabled, else the first active and
    // enabled camera (in the order they were enabled) of `services`; null when there is none.
    static Camera* Main(const ServiceRegistry& services);

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to the camera's own space (right-handed, looking down -Z, as GL expects).
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // 0..1 across the view, z as for screen points.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at screen (x, y) and depth z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // Moves the camera to the live virtual camera of highest priority with its shake.
    // Returns false (and leaves the camera) when no virtual camera is live.
    bool FollowVirtualCamera();
    // Every live camera that follows virtual cameras does; the engine calls it once a
    // frame after the LateUpdate pass.
    static void FollowVirtualCameras(const ServiceRegistry& services);

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 ScreenSize() const;
    void TakePlaceOf(const VirtualCamera& live);
};

}  // namespace Platform
