#pragma once
// ICameraShake: a camera that can shake, for parts above the camera folder that ask for a
// shake without naming the camera's classes (a feedback set). The virtual camera
// implements it: offsets of the camera that follows it, fading out over `duration`
// seconds, at most `amplitude` world units from where it would be.

namespace Platform {

class ICameraShake {
public:
    virtual ~ICameraShake() = default;
    virtual void Shake(float amplitude, float duration) = 0;
};

}  // namespace Platform
