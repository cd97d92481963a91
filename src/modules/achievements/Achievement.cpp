/*
 * Loads, completes and stores one-time goals, and counts jumps towards one kind of them. Setup
 * comes first, since it reads the stored flag and connects the manager. Completion and jumps
 * change only memory here; Save writes them, and only if something changed in this run.
 */
#include "modules/achievements/Achievement.h"

#include <algorithm>

#include "modules/achievements/AchievementManager.h"
#include "modules/shared/Saturating.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::AchievementSystem {

void Achievement::Describe(Platform::TypeBuilder<Achievement>& t) {
    t.Field("achievementName", &Achievement::achievementName)
        .Field("description", &Achievement::description);
}

void Achievement::Setup(AchievementManager* achievementManager) {
    _achievementManager = achievementManager;
    _isAchieved = Platform::Engine::Store().LoadBool(StoreKey(), false);
}

void Achievement::Complete() {
    // Set before the announcements, so the manager and the OnAchieved handlers already read the
    // goal as achieved.
    _isAchieved = true;
    _hasChanged = true;
    if (_achievementManager)
        _achievementManager->OnAchievementCompleted(this);
    OnAchieved.Invoke();
}

void Achievement::Save() {
    if (_hasChanged)
        Platform::Engine::Store().SaveBool(StoreKey(), _isAchieved);
}

void JumpAchievement::Describe(Platform::TypeBuilder<JumpAchievement>& t) {
    t.Base<Achievement>().Field("jumpCount", &JumpAchievement::jumpCount);
}

void JumpAchievement::Setup(AchievementManager* achievementManager) {
    Achievement::Setup(achievementManager);
    // A negative stored count starts again from 0; an achieved goal needs no count and skips the
    // load.
    if (!_isAchieved)
        _jumpedCount = std::max(0, Platform::Engine::Store().LoadInt(JumpCountKey, 0));
}

void JumpAchievement::AddJump() {
    if (_isAchieved)
        return;
    _jumpedCount = Shared::SaturatingAdd(_jumpedCount, 1);
    // With jumpCount 20 and a loaded count of 19, the next jump completes the goal.
    if (_jumpedCount >= jumpCount)
        Complete();
    // Marks progress short of the goal too, so Save writes the count even when Complete did not
    // run.
    _hasChanged = true;
}

void JumpAchievement::Save() {
    Achievement::Save();
    if (_hasChanged)
        Platform::Engine::Store().SaveInt(JumpCountKey, _jumpedCount);
}

}  // namespace Tessel::Modules::AchievementSystem
