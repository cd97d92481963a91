#pragma once
// The motion both paging components share: a strip of pages of width W whose page p
// (from 1) is in view when its anchored x is -0.5 W - W (p - 1). A drag moves the target
// with the pointer, a release snaps the target to the nearest page, and every frame the
// strip glides to the target with critically damped smoothing.

#include <glm/glm.hpp>

namespace Platform {
class RectTransform;
struct PointerEventData;
}  // namespace Platform

namespace Tessel::UI::PageStrip {

// Anchored x of page `page` (1-based).
float XOfPage(float pageWidth, int page);

// The pointer's travel since the press, in the strip's canvas units.
float DragDistance(const Platform::RectTransform& strip, const Platform::PointerEventData& e);

// The target while dragging: the start position moved by the drag, x kept within
// -W * pageCount .. 0.
glm::vec2 DragTarget(glm::vec2 startPos, float drag, float pageWidth, int pageCount);

// The target after a release: the page nearest to where the drag left the strip,
// within 1..pageCount.
glm::vec2 SnapTarget(glm::vec2 startPos, float drag, float pageWidth, int pageCount);

// One frame of the glide toward `target`. It runs on real time, so the strip moves on
// while the game is paused, and the smoothing time stays above zero.
void Follow(Platform::RectTransform& strip, glm::vec2 target, glm::vec2& velocity, float smooth,
            float realDeltaTime);

}  // namespace Tessel::UI::PageStrip
