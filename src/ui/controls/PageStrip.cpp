/*
 * Stateless arithmetic for a paged strip; the caller keeps the start position, the target and the
 * velocity. A drag is measured with DragDistance, turned into a target by DragTarget while it
 * lasts and by SnapTarget at its end, and Follow moves the rectangle.
 */
#include "ui/controls/PageStrip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/MathUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace Tessel::UI::PageStrip {

namespace {
// A glide never gets a smoothing time of zero (a frame of no time, or smooth 0): the
// smoothing divides by it.
constexpr float kMinSmoothTime = 1e-4f;
}  // namespace

float XOfPage(float pageWidth, int page) {
    return -0.5f * pageWidth - pageWidth * static_cast<float>(page - 1);
}

float DragDistance(const Platform::RectTransform& strip, const Platform::PointerEventData& e) {
    float pixels = e.position.x - e.pressPosition.x;
    // Pointer positions are in pixels, anchored positions in canvas units: 300 pixels at scale 2
    // are 150 units. Without a canvas or a positive scale the pixels are used as they are.
    if (const Platform::Canvas* canvas = strip.RootCanvas()) {
        const float scale = canvas->ScaleFactor();
        if (scale > 0.0f)
            pixels /= scale;
    }
    return pixels;
}

glm::vec2 DragTarget(glm::vec2 startPos, float drag, float pageWidth, int pageCount) {
    // With three pages of 700 the range is -2100 to 0, half a page beyond the resting places -350
    // and -1750.
    const float x = std::clamp(startPos.x + drag, -pageWidth * static_cast<float>(pageCount), 0.0f);
    return {x, startPos.y};
}

glm::vec2 SnapTarget(glm::vec2 startPos, float drag, float pageWidth, int pageCount) {
    if (pageWidth <= 0.0f || pageCount < 1)
        return {XOfPage(pageWidth, 1), 0.0f};
    // Page p rests at t = -p. Width 700, start -350 and drag -400 give -1100 / 700 = -1.57,
    // rounded to -2: page 2, at x = -1050.
    const float t = (startPos.x + drag - 0.5f * pageWidth) / pageWidth;
    // Halves go to the even neighbour (the default rounding mode).
    float e = std::nearbyint(t);
    e = std::clamp(e, -static_cast<float>(pageCount), -1.0f);
    return {XOfPage(pageWidth, static_cast<int>(std::fabs(e))), 0.0f};
}

void Follow(Platform::RectTransform& strip, glm::vec2 target, glm::vec2& velocity, float smooth,
            float realDeltaTime) {
    if (realDeltaTime <= 0.0f)
        return;
    // Scales with the frame time: smooth 20 at 1/60 s gives about 0.33 s.
    const float smoothTime = std::max(realDeltaTime * smooth, kMinSmoothTime);
    strip.anchoredPosition =
        Platform::Math::SmoothDamp(strip.anchoredPosition, target, velocity, smoothTime,
                                   std::numeric_limits<float>::infinity(), realDeltaTime);
}

}  // namespace Tessel::UI::PageStrip
