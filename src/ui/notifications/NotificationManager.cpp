/*
 * Passes short messages to the popup and lets one through at a time. Setup registers the module as
 * instance and notification sink, builds the icon lookup and hides the popup. Notify then raises a
 * busy flag, which stays up until the popup reports back through NotificationDone; until then
 * unforced messages are dropped.
 */
#include "ui/notifications/NotificationManager.h"

#include "core/events/DebugFlags.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/scene/TypeBuilder.h"
#include "ui/notifications/NotificationPopup.h"

namespace Tessel::Modules::NotificationSystem {

NotificationManager* NotificationManager::Instance() {
    return Platform::InstanceSlot<NotificationManager>::Get();
}

void NotificationManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<NotificationManager>::Set(this);
    Core::SetNotificationSink(this);
    // Emptied first, so a repeated Setup takes the pictures from the current list.
    _iconsDic.clear();
    for (const auto& icon : icons)
        _iconsDic.try_emplace(icon.type, icon.sprite);  // the first entry of a type wins
    if (notificationPopup) {
        notificationPopup->GetGameObject().SetActive(false);
    } else {
        Platform::Log::Error(
            "NotificationManager on {} has no notificationPopup: messages are "
            "not shown",
            GetGameObject().Name());
    }
}

void NotificationManager::OnDestroy() {
    Platform::InstanceSlot<NotificationManager>::Clear(this);
    Core::ClearNotificationSink(this);
}

std::string NotificationManager::IconOf(NotificationIconType type) const {
    auto it = _iconsDic.find(type);
    return it == _iconsDic.end() ? std::string() : it->second;
}

void NotificationManager::Notify(const std::string& text, float duration, NotificationIconType type,
                                 bool force) {
    if (!force && _isNotifying)
        return;
    NotificationPopup* popup = notificationPopup.Get();
    // Checked before the busy flag is raised: with no popup to report back, the flag would stay up
    // and block later unforced messages.
    if (!popup) {
        Platform::Log::Warning("NotificationManager has no popup: \"{}\" is not shown", text);
        return;
    }
    // Raised before the popup is called, so that it cannot overwrite a NotificationDone that
    // arrives during the call.
    _isNotifying = true;
    popup->Notify(NotificationData(text, IconOf(type)), duration);
    if (Core::DebugFlags::DebugMode())
        Platform::Log::Info("Notification => <color=White>{}</color>", text);
}

void NotificationManager::Notify(const std::string& text, float duration, int iconType,
                                 bool force) {
    // The number is cast without a range check: 1 becomes Warning, and a number with no entry in
    // the lookup gives an empty picture.
    Notify(text, duration, static_cast<NotificationIconType>(iconType), force);
}

void NotificationManager::Describe(Platform::TypeBuilder<NotificationManager>& t) {
    t.Field("notificationPopup", &NotificationManager::notificationPopup)
        .Field("icons", &NotificationManager::icons);
}

}  // namespace Tessel::Modules::NotificationSystem
