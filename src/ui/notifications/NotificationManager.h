#pragma once
// NotificationManager: the framework module callers talk to for short messages. It keeps
// one message on screen at a time in its popup (NotificationPopup) and tells which
// picture each icon type shows.

#include <map>
#include <string>
#include <vector>

#include "core/events/ModuleContracts.h"
#include "core/events/NotificationSink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/notifications/NotificationTypes.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::NotificationSystem {

class NotificationPopup;

class NotificationManager : public Platform::Component,
                            public Core::ISetup,
                            public Core::INotificationSink {
public:
    Platform::Ref<NotificationPopup> notificationPopup;
    std::vector<NotificationIcon> icons;

    // Set by Setup; null before and once the module is destroyed.
    static NotificationManager* Instance();

    // A message is on screen (showing, waiting or leaving).
    bool IsNotifying() const { return _isNotifying; }

    void Setup(Core::TesselManager* tesselManager) override;
    void OnDestroy() override;

    // Shows `text` for `duration` seconds of real time with the picture of `type`. Not
    // forced, it is dropped while a message is on screen; forced, it replaces that one.
    void Notify(const std::string& text, float duration, NotificationIconType type, bool force);
    // The same, for the modules beneath the interface (the shop's "No Money"), which know
    // the icon type by its number.
    void Notify(const std::string& text, float duration, int iconType, bool force) override;
    // No message is on screen any more.
    void NotificationDone() { _isNotifying = false; }

    // The picture of `type`; empty when the type has none.
    std::string IconOf(NotificationIconType type) const;

    static void Describe(Platform::TypeBuilder<NotificationManager>& t);

private:
    bool _isNotifying = false;
    std::map<NotificationIconType, std::string> _iconsDic;
};

}  // namespace Tessel::Modules::NotificationSystem
