/*
 * Keeps the current time-scale control in one process-wide Ref, empty until Register fills it; a
 * later Register replaces the earlier control without asking it.
 */
#include "core/events/TimeScaleControl.h"

namespace Tessel::Core {

namespace {

Platform::Ref<ITimeScaleControl>& Slot() {
    static Platform::Ref<ITimeScaleControl> control;
    return control;
}

}  // namespace

ITimeScaleControl* ITimeScaleControl::Current() {
    return Slot().Get();
}

void ITimeScaleControl::Register(const Platform::Ref<ITimeScaleControl>& control) {
    Slot() = control;
}

void ITimeScaleControl::Unregister(const ITimeScaleControl* control) {
    if (Slot().Get() == control)
        Slot().Reset();
}

}  // namespace Tessel::Core
