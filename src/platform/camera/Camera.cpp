/*
 * Finds the live cameras, converts between world, viewport and screen space, and moves cameras to
 * the virtual camera in charge. Enabling and disabling keep the registry's lists current, and
 * VisitLive reads those lists for both Main and Live. The conversions all rest on
 * WorldToCameraMatrix and ProjectionMatrix, with ScreenSize supplying the aspect and the pixel
 * scale, so a point and the ray back through it agree.
 */
#include "platform/camera/Camera.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/CameraRegistry.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/FieldCodec.h"
#include "platform/display/Screen.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/SceneManager.h"

namespace Platform {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("followVirtualCameras", &Camera::followVirtualCameras);
}

namespace {

// The live components of type T in the order they were enabled: from the engine's
// registry, else (scenes made without an engine) by a walk of the loaded scenes.
template <typename T, typename Accept>
void VisitLive(const ServiceRegistry& services, Accept&& accept) {
    // Membership already means active and enabled here, so nothing is filtered. The registry's own
    // vector is walked, so `accept` must not enable or disable a camera: that would change the
    // list under the loop.
    if (const CameraRegistry* registry = services.Find<CameraRegistry>()) {
        const std::vector<T*>* list = nullptr;
        if constexpr (std::is_same_v<T, Camera>)
            list = &registry->Cameras();
        else
            list = &registry->VirtualCameras();
        for (T* t : *list) {
            if (!accept(*t))
                return;
        }
        return;
    }
    // Without a registry the order is that of the loaded scenes and their roots, with the
    // persistent scene last, not the order of enabling. Each component is therefore tested for
    // being active.
    auto* scenes = services.Find<SceneManager>();
    if (!scenes)
        return;
    std::vector<T*> found;
    auto visit = [&](const Scene& scene) {
        for (auto& root : scene.Roots()) {
            found.clear();
            root->GetComponentsInChildren(found);
            for (T* t : found) {
                if (t->IsActiveAndEnabled() && !accept(*t))
                    return false;
            }
        }
        return true;
    };
    for (auto& scene : scenes->LoadedScenes()) {
        // A refusal from `accept` ends the whole walk, the persistent scene included.
        if (!visit(*scene))
            return;
    }
    visit(scenes->PersistentScene());
}

}  // namespace

Camera* Camera::Main(const ServiceRegistry& services) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    VisitLive<Camera>(services, [&](Camera& c) {
        // Remembered in case no camera carries the tag; the walk goes on until a tagged one turns
        // up.
        if (!first)
            first = &c;
        if (c.GetGameObject().CompareTag("MainCamera")) {
            tagged = &c;
            return false;
        }
        return true;
    });
    return tagged ? tagged : first;
}

VirtualCamera* VirtualCamera::Live(const ServiceRegistry& services) {
    VirtualCamera* best = nullptr;
    VisitLive<VirtualCamera>(services, [&](VirtualCamera& v) {
        // The strict comparison keeps the earlier camera on a tie: of priorities 10, 20, 20 the
        // second is chosen. Every candidate is looked at, as a later one may rank higher.
        if (!best || v.priority > best->priority)
            best = &v;
        return true;
    });
    return best;
}

glm::vec2 Camera::ScreenSize() const {
    // A dormant object's services are not asked for; the null pointer selects the default size.
    return Screen::SizeOf(GetGameObject().IsDormant() ? nullptr : Services().Find<Screen>());
}

int Camera::PixelWidth() const {
    return static_cast<int>(ScreenSize().x);
}
int Camera::PixelHeight() const {
    return static_cast<int>(ScreenSize().y);
}
float Camera::Aspect() const {
    glm::vec2 size = ScreenSize();
    return size.x / size.y;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    // Only the placement counts: a scaled camera object must not stretch the view.
    const Transform& t = GetTransform();
    glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The inverse brings the world into the camera's axes with +Z ahead, and the flip, applied
    // last, turns that into the -Z that GL expects. For an unrotated camera at (0, 0, -10), the
    // world origin becomes (0, 0, 10) and then (0, 0, -10).
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ProjectionMatrix() * WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    // w is the depth in front of the camera; a point in the camera's own plane has no
    // place on the screen, so it goes to the centre rather than to infinity.
    if (clip.w == 0.0f)
        return {0.5f, 0.5f, 0.0f};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..1, so 0 lands at 0.5. A point behind the camera has a negative w and so a
    // negative z; callers must check z before trusting x and y.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, clip.w};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 size = ScreenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::mat4 inverse = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // The same view position is taken back to the world at both ends of the depth range, -1 for
    // the near plane and 1 for the far one. Each result needs its own division by w before the two
    // can be subtracted.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(screen / ScreenSize());
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray ray = ScreenPointToRay(glm::vec2(screen));
    // The ray starts on the near plane; depth is measured from the camera along forward.
    glm::vec3 forward = GetTransform().Forward();
    glm::vec3 eye = GetTransform().Position();
    // A slanted ray gains less depth per unit of length, so the missing depth is divided by this
    // cosine. With the near plane at 0.3 and a wanted depth of 10, the screen centre gives t =
    // 9.7, while the top edge of a 60 degree view gives 9.7 / 0.866, about 11.2.
    float along = glm::dot(ray.direction, forward);
    float t = (screen.z - glm::dot(ray.origin - eye, forward)) / along;
    return ray.GetPoint(t);
}

// Acts whatever followVirtualCameras says; only the pass over all cameras honours that flag.
bool Camera::FollowVirtualCamera() {
    VirtualCamera* live = VirtualCamera::Live(Services());
    if (!live)
        return false;
    TakePlaceOf(*live);
    return true;
}

void Camera::TakePlaceOf(const VirtualCamera& live) {
    const Transform& from = live.GetTransform();
    glm::quat rotation = from.Rotation();
    // The shake is given in the virtual camera's own axes, so it is rotated into the world before
    // being added.
    GetTransform().SetPosition(from.Position() + rotation * live.ShakeOffset());
    GetTransform().SetRotation(rotation);
}

void Camera::OnEnable() {
    // The registry is optional, since VisitLive can walk the scenes instead. Enabling appends, so
    // a camera switched off and on again moves to the end of the order.
    if (auto* registry = Services().Find<CameraRegistry>())
        registry->Add(*this);
}

void Camera::OnDisable() {
    if (auto* registry = Services().Find<CameraRegistry>())
        registry->Remove(*this);
}

void VirtualCamera::OnEnable() {
    if (auto* registry = Services().Find<CameraRegistry>())
        registry->Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* registry = Services().Find<CameraRegistry>())
        registry->Remove(*this);
}

void Camera::FollowVirtualCameras(const ServiceRegistry& services) {
    // Chosen once, so that all following cameras take the same place.
    VirtualCamera* live = VirtualCamera::Live(services);
    if (!live)
        return;
    VisitLive<Camera>(services, [live](Camera& c) {
        if (c.followVirtualCameras)
            c.TakePlaceOf(*live);
        return true;
    });
}

}  // namespace Platform
