/*
 * Keeps one process-wide pointer to the object that shows notifications and forwards requests to
 * it, or warns when there is none.
 */
#include "core/events/NotificationSink.h"

#include "core/events/ModuleContracts.h"

namespace Tessel::Core {

namespace {
// Not owned: the registrant must clear it before it is destroyed.
INotificationSink*& Slot() {
    static INotificationSink* sink = nullptr;
    return sink;
}
}  // namespace

void SetNotificationSink(INotificationSink* sink) {
    Slot() = sink;
}

void ClearNotificationSink(const INotificationSink* sink) {
    if (Slot() == sink)
        Slot() = nullptr;
}

INotificationSink* NotificationSink() {
    return Slot();
}

void RequestNotification(std::string_view caller, const std::string& text, float duration,
                         int iconType, bool force) {
    if (INotificationSink* sink = Slot()) {
        sink->Notify(text, duration, iconType, force);
        return;
    }
    // The module name is fixed, so a second lost message is not logged, even with other text.
    WarnMissingModule(caller, "NotificationManager", "its message \"" + text + "\" is not shown");
}

}  // namespace Tessel::Core
