/*
 * Keeps three parallel ring buffers of frame times behind one shared write position, so a single
 * index reads the same frame in every series.
 */
#include "platform/devoverlay/FrameHistory.h"

#include <algorithm>

namespace Platform {

void FrameHistory::Add(double logicMs, double physicsMs, double renderMs) {
    _values[kLogic][_next] = static_cast<float>(logicMs);
    _values[kPhysics][_next] = static_cast<float>(physicsMs);
    _values[kRender][_next] = static_cast<float>(renderMs);
    _next = (_next + 1) % kFrames;
    _count = std::min(_count + 1, kFrames);
}

float FrameHistory::At(Series series, std::size_t i) const {
    // Adding kFrames first keeps the unsigned subtraction from wrapping: with _next 5 and _count
    // 240, (5 + 240 - 240) % 240 gives 5, the slot to be overwritten next.
    const std::size_t oldest = (_next + kFrames - _count) % kFrames;
    return _values[series][(oldest + i) % kFrames];
}

float FrameHistory::Max(Series series) const {
    float m = 0.0f;
    for (std::size_t i = 0; i < _count; ++i)
        m = std::max(m, At(series, i));
    return m;
}

}  // namespace Platform
