#include "modules/achievements/AchievementManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Ref.h"

namespace Tessel::Modules::AchievementSystem {

namespace {
Platform::Ref<AchievementManager>& InstanceRef() {
    static Platform::Ref<AchievementManager> instance;
    return instance;
}
}  // namespace

AchievementManager* AchievementManager::Instance() {
    return InstanceRef().Get();
}

void AchievementManager::Describe(Platform::TypeBuilder<AchievementManager>& t) {
    t.Field("allAchievements", &AchievementManager::allAchievements);
}
PLATFORM_REGISTER_TYPE(AchievementManager, "AchievementManager");

void AchievementManager::Setup(Core::TesselManager*) {
    InstanceRef().Reset(this);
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
    if (InstanceRef().Get() == this)
        InstanceRef().Reset();
}

}  // namespace Tessel::Modules::AchievementSystem
