#pragma once
// WebLine: the hero's web strand, a two-point line (point 0 the start, point 1 the tip)
// that shoots out to a target point. The full shot then leaves the splat (`web`, a sprite
// whose object is normally a child of the web line, with the mesh `webMesh` whose own
// material fades) stuck on the target surface and fades line and splat away. One web
// line serves every shot; each full shot first kills the last one's fade, so it starts
// opaque. The splat is lent to the world while shown and comes back under the web line
// once faded.

#include <glm/glm.hpp>

#include "game/contracts/AimResult.h"
#include "platform/effects/LineRenderer.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Corvane::Player {

class WebLine : public Platform::Component {
public:
    static constexpr float kSplatGrowDuration = 0.1f;
    static constexpr float kSplatFadeDelay = 0.2f;
    static constexpr float kSplatLift = 0.01f;

    Platform::Ref<Platform::LineRenderer> lineRenderer;
    Platform::Ref<Platform::SpriteRenderer> web;
    Platform::Ref<Platform::MeshRenderer> webMesh;

    Platform::LineRenderer* LineRenderer() const { return lineRenderer.Get(); }

    // Draws the line from `from` to `to` over throwDuration (in-out sine) and returns the
    // running tween; colours, the splat and earlier tweens are left as they are. Null
    // without a line.
    Platform::TweenHandle Shoot(const glm::vec3& from, const glm::vec3& to, float throwDuration);
    // Shoot, splat and fade: the line in mainColor, the splat placed at the aim target's
    // interact point for the hit once the line arrives, both faded over removeDuration.
    void Shoot(const glm::vec3& from, const glm::vec3& to, float throwDuration,
               float removeDuration, const glm::vec4& mainColor, const Core::AimResult& aimResult);

    static void Describe(Platform::TypeBuilder<WebLine>& t);

private:
    void Splat(const glm::vec3& from, const glm::vec3& to, float removeDuration,
               const glm::vec4& mainColor, const Core::AimResult& aimResult);
};

}  // namespace Corvane::Player
