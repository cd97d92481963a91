#pragma once
// What a feedback set asks of parts that live in folders it does not include: the camera
// that shakes and the animator whose trigger it sets. Each is a narrow interface found on
// the effect's target with the usual component look-ups, so the feedback player needs
// nothing of the camera or the animation folders, and tests use a small stand-in.

#include <string_view>

namespace Platform {

// A camera (or a virtual camera) that can shake: offsets that fade out over `duration`
// seconds, at most `amplitude` world units from where it would be.
class IFeedbackCamera {
public:
    virtual ~IFeedbackCamera() = default;
    virtual void Shake(float amplitude, float duration) = 0;
};

// An animator's trigger parameters by name.
class IFeedbackAnimator {
public:
    virtual ~IFeedbackAnimator() = default;
    virtual void SetTrigger(std::string_view name) = 0;
};

}  // namespace Platform
