#pragma once
// How a module beneath the interface asks for a notification popup (the shop's "No Money"):
// the notification module registers itself here at its set-up, and a request made while
// none is registered goes on without the message and says so once.

#include <string>
#include <string_view>

namespace Tessel::Core {

class INotificationSink {
public:
    virtual ~INotificationSink() = default;
    // iconType is the value of the notification module's icon type (0 = Idle, 1 = Warning).
    virtual void Notify(const std::string& text, float duration, int iconType, bool force) = 0;
};

void SetNotificationSink(INotificationSink* sink);
// Clears the registration if it is still `sink` (a newer module may have replaced it).
void ClearNotificationSink(const INotificationSink* sink);
INotificationSink* NotificationSink();

// Shows `text` through the registered module; without one, warns once that `caller`'s
// message is not shown.
void RequestNotification(std::string_view caller, const std::string& text, float duration,
                         int iconType, bool force);

}  // namespace Tessel::Core
