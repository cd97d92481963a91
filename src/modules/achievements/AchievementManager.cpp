/*
 * Setup publishes the manager in the instance slot, then passes it to the listed achievements so
 * they can report back to it. A completion comes in through OnAchievementCompleted, is logged and
 * goes out to the listeners of OnAnyAchievementCompleted. Save is forwarded down the same list,
 * and null entries are skipped in both loops.
 */
#include "modules/achievements/AchievementManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Modules::AchievementSystem {

AchievementManager* AchievementManager::Instance() {
    return Platform::InstanceSlot<AchievementManager>::Get();
}

void AchievementManager::Describe(Platform::TypeBuilder<AchievementManager>& t) {
    t.Field("allAchievements", &AchievementManager::allAchievements);
}

void AchievementManager::Setup(Core::TesselManager*) {
    // The slot is filled before the loop, so an achievement that asks for Instance() during its
    // own Setup finds this manager.
    Platform::InstanceSlot<AchievementManager>::Set(this);
    for (Achievement* a : allAchievements) {
        if (a)
            a->Setup(this);
    }
}

void AchievementManager::Save() {
    for (Achievement* a : allAchievements) {
        if (a)
            a->Save();
    }
}

void AchievementManager::OnAchievementCompleted(Achievement* achievement) {
    Platform::Log::Info("Complete " + achievement->achievementName);
    OnAnyAchievementCompleted.Invoke(achievement);
}

void AchievementManager::OnDestroy() {
    Platform::InstanceSlot<AchievementManager>::Clear(this);
}

}  // namespace Tessel::Modules::AchievementSystem
