/*
 * Listens to the achievement manager's completion event while enabled and passes each description
 * to the notification manager. Subscribing is tried in OnEnable and again in Start, and a non-zero
 * _token marks that it succeeded.
 */
#include "ui/achievements/AchievementsNotification.h"

#include "core/events/ModuleContracts.h"
#include "modules/achievements/Achievement.h"
#include "modules/achievements/AchievementManager.h"
#include "ui/notifications/NotificationManager.h"

namespace Tessel::Modules::AchievementSystem {

using NotificationSystem::NotificationIconType;
using NotificationSystem::NotificationManager;

void AchievementsNotification::OnEnable() {
    // Beside the modules under the framework root it may wake before their set-up: then
    // Start subscribes.
    Subscribe(false);
}

void AchievementsNotification::Start() {
    Subscribe(true);
}

void AchievementsNotification::Subscribe(bool warnWhenMissing) {
    // Makes the second attempt harmless: a second handler would show each completion twice.
    if (_token != 0)
        return;
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager) {
        if (warnWhenMissing) {
            Core::WarnMissingModule("AchievementsNotification", "AchievementManager",
                                    "completed achievements are not shown");
        }
        return;
    }
    // Remembered so that OnDisable removes the handler from the manager it was added to, if that
    // one still lives, rather than from whatever Instance returns by then.
    _manager = manager;
    _token = manager->OnAnyAchievementCompleted.Add(
        [this](Achievement* achievement) { OnAchievementCompleted(achievement); }, this);
}

void AchievementsNotification::OnDisable() {
    if (_token != 0) {
        if (AchievementManager* manager = _manager.Get())
            manager->OnAnyAchievementCompleted.Remove(_token);
    }
    // Clearing the token lets the next OnEnable subscribe again; left set, it would make Subscribe
    // return at once.
    _token = 0;
    _manager = nullptr;
}

void AchievementsNotification::OnAchievementCompleted(Achievement* achievement) {
    if (!achievement)
        return;
    NotificationManager* notifications = NotificationManager::Instance();
    if (!notifications) {
        Core::WarnMissingModule("AchievementsNotification", "NotificationManager",
                                "completed achievements are not shown");
        return;
    }
    notifications->Notify(achievement->Description(), kDuration, NotificationIconType::Idle, true);
}

}  // namespace Tessel::Modules::AchievementSystem
