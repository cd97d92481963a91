#pragma once
// What the last frame cost: counted by every pass as it draws.

namespace Platform {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int objectsDrawn = 0;  // mesh renderers that passed culling
    int objectsCulled = 0;
    double cpuMilliseconds = 0.0;  // the whole frame on the CPU, GL calls included

    void Reset() { *this = RenderStats{}; }
};

}  // namespace Platform
