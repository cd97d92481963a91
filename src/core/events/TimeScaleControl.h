#pragma once
// How the modules beneath the framework root reach the game's time scale without
// depending on the root's folder: the framework's time manager registers here at its
// set-up, and the question popup freezes and restores the game through it. It also
// answers whether the level's game manager holds the game paused, so that whoever
// restores the time scale restores it to what the pause says.

#include "platform/scene/Ref.h"

namespace Tessel::Core {

class ITimeScaleControl {
public:
    virtual ~ITimeScaleControl() = default;
    virtual void SetTimeScale(float newTimeScale) = 0;
    // Whether the game manager of the current level scene is paused (false without one).
    virtual bool IsGamePaused() const = 0;

    // The registered control; null before the time manager is set up and after it is
    // destroyed.
    static ITimeScaleControl* Current();
    static void Register(const Platform::Ref<ITimeScaleControl>& control);
    // Clears the registration if it still is `control`.
    static void Unregister(const ITimeScaleControl* control);
};

}  // namespace Tessel::Core
