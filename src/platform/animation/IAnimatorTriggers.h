#pragma once
// IAnimatorTriggers: an animator's trigger parameters by name, for parts above the
// animation folder that set one without naming the animator (a feedback set). The
// Animator implements it; a name it lacks is its usual one warning.

#include <string_view>

namespace Platform {

class IAnimatorTriggers {
public:
    virtual ~IAnimatorTriggers() = default;
    virtual void SetTrigger(std::string_view name) = 0;
};

}  // namespace Platform
