#pragma once
// The last frames' CPU times for the overlay's graph: logic, physics and render, in
// milliseconds, oldest first, a fixed number of frames kept.

#include <array>
#include <cstddef>

namespace Platform {

class FrameHistory {
public:
    static constexpr std::size_t kFrames = 240;

    enum Series { kLogic, kPhysics, kRender, kSeriesCount };

    void Add(double logicMs, double physicsMs, double renderMs);
    std::size_t Count() const { return _count; }
    // Frame `i` of the kept ones, 0 the oldest.
    float At(Series series, std::size_t i) const;
    float Latest(Series series) const { return _count ? At(series, _count - 1) : 0.0f; }
    float Max(Series series) const;

private:
    std::array<std::array<float, kFrames>, kSeriesCount> _values{};
    std::size_t _next = 0;
    std::size_t _count = 0;
};

}  // namespace Platform
