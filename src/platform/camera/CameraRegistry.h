#pragma once
// The live cameras and virtual cameras of an engine, in the order they were enabled. The
// engine provides one, so the once-a-frame follow and Camera::Main cost a look at a short
// list instead of a walk over every object of every scene.

#include <algorithm>
#include <vector>

namespace Platform {

class Camera;
class VirtualCamera;

class CameraRegistry {
public:
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<VirtualCamera*>& VirtualCameras() const { return _virtual; }

    void Add(Camera& c) { _cameras.push_back(&c); }
    void Remove(Camera& c) { std::erase(_cameras, &c); }
    void Add(VirtualCamera& v) { _virtual.push_back(&v); }
    void Remove(VirtualCamera& v) { std::erase(_virtual, &v); }

private:
    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _virtual;
};

}  // namespace Platform
