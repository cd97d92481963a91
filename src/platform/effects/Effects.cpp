/*
 * Implements the components that hold effect state: their field descriptions, the placement of an
 * off-screen marker, and the point and blend queries of a line. Placement projects the marker's
 * object through a camera and returns either the projected point or a spot on an inset box. The
 * line's world-space queries build on each other: Length goes through WorldPosition, which goes
 * through the bounds-checked GetPosition.
 */
#include <cmath>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"

namespace Platform {

void Outline::Describe(TypeBuilder<Outline>& t) {
    t.Field("color", &Outline::color).Field("width", &Outline::width);
}

void PostProcessVolume::Describe(TypeBuilder<PostProcessVolume>& t) {
    t.Field("weight", &PostProcessVolume::weight)
        .Field("hasVignette", &PostProcessVolume::hasVignette)
        .Field("vignette", &PostProcessVolume::vignette);
}

// ---- off-screen marker ---------------------------------------------------------------

void OffScreenMarker::Describe(TypeBuilder<OffScreenMarker>& t) {
    t.Field("color", &OffScreenMarker::color)
        .Field("icon", &OffScreenMarker::icon)
        .Field("edgeMargin", &OffScreenMarker::edgeMargin);
}

IndicatorPlacement OffScreenMarker::Placement(const Camera& camera) const {
    IndicatorPlacement out;
    const glm::vec2 size(camera.PixelWidth(), camera.PixelHeight());
    glm::vec3 screen = camera.WorldToScreenPoint(GetTransform().Position());
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 offset = glm::vec2(screen) - centre;
    const bool behind = screen.z < 0.0f;
    if (behind)
        offset = -offset;  // the projection mirrors what lies behind the camera
    // Points exactly on the screen's border count as inside; a point behind the camera never does,
    // even if its projection lands within the screen.
    const bool inside =
        !behind && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y;
    if (inside) {
        out.position = glm::vec2(screen);
        // At the exact centre there is no direction to take an angle from, so it is fixed at 90,
        // straight up.
        out.angle =
            glm::dot(offset, offset) > 0 ? std::atan2(offset.y, offset.x) * Math::kRad2Deg : 90.0f;
        return out;
    }
    out.offScreen = true;
    // With a zero offset both divisions below would be skipped and the arrow would land in the
    // middle of the screen.
    if (glm::dot(offset, offset) == 0.0f)
        offset = {0.0f, -1.0f};  // straight behind: point down
    // Push the point along its direction from the centre until it meets the margin box.
    const glm::vec2 half =
        glm::max(centre - glm::vec2(static_cast<float>(edgeMargin)), glm::vec2(0));
    // The smaller ratio is the side of the box met first; a zero component never meets its side
    // and would divide by zero. A margin above half the screen makes that half-extent 0 instead of
    // negative.
    float scale = std::numeric_limits<float>::max();
    if (offset.x != 0.0f)
        scale = std::min(scale, half.x / std::abs(offset.x));
    if (offset.y != 0.0f)
        scale = std::min(scale, half.y / std::abs(offset.y));
    // On a 720x1280 screen with margin 40, half is (320, 600). An offset of (640, 320) gives
    // ratios 0.5 and 1.875, so 0.5 wins and the arrow sits at (680, 800).
    out.position = centre + offset * scale;
    out.angle = std::atan2(offset.y, offset.x) * Math::kRad2Deg;
    return out;
}

// ---- line ------------------------------------------------------------------------------

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("material", &LineRenderer::material)
        .Field("textureOffset", &LineRenderer::textureOffset);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line. Growing adds points at zero and keeps the existing ones;
    // shrinking drops points from the end.
    positions.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("LineRenderer on \"{}\": no point {} (it has {})", GetGameObject().Path(),
                     index, PositionCount());
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    glm::vec3 p = GetPosition(index);
    // An out-of-range index yields zero from GetPosition, which in object space is still
    // transformed, so the result need not be the world origin.
    return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

float LineRenderer::Length() const {
    float length = 0.0f;
    // Starting at 1 pairs each point with the one before it, so a line of no points or one has
    // length 0.
    for (int i = 1; i < PositionCount(); ++i)
        length += glm::length(WorldPosition(i) - WorldPosition(i - 1));
    return length;
}

glm::vec4 LineRenderer::ColorAt(float t) const {
    return Math::Lerp(startColor, endColor, t);
}

float LineRenderer::WidthAt(float t) const {
    // Widths of 0.2 and 0.1 give 0.15 at t 0.5.
    return Math::Lerp(static_cast<float>(startWidth), static_cast<float>(endWidth), t);
}

}  // namespace Platform
