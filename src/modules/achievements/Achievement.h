#pragma once
// Achievements: one-time goals that are completed once and stay completed across runs.
// The completed flag is stored under "AchievementsKey" + achievementName.

#include <string>

#include "platform/data/DataAsset.h"
#include "platform/event/Event.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::AchievementSystem {

class AchievementManager;

class Achievement : public Platform::DataAsset {
public:
    static constexpr const char* AchievementsKey = "AchievementsKey";

    std::string achievementName = "Name";
    std::string description = "Description";

    Platform::Event<> OnAchieved;

    const std::string& AchievementName() const { return achievementName; }
    const std::string& Description() const { return description; }
    bool IsAchieved() const { return _isAchieved; }
    bool HasChanged() const { return _hasChanged; }
    std::string StoreKey() const { return AchievementsKey + achievementName; }

    virtual void Setup(AchievementManager* achievementManager);
    // Not guarded: completing again repeats the announcements.
    virtual void Complete();
    // Once changed in a run, written at every later save of that run.
    virtual void Save();

    static void Describe(Platform::TypeBuilder<Achievement>& t);

protected:
    bool _isAchieved = false;
    bool _hasChanged = false;
    AchievementManager* _achievementManager = nullptr;
};

// Completed after jumpCount counted jumps. The count is one shared key, "JumpCount",
// for every jump achievement.
class JumpAchievement : public Achievement {
public:
    static constexpr const char* JumpCountKey = "JumpCount";

    int jumpCount = 20;

    int JumpedCount() const { return _jumpedCount; }

    void Setup(AchievementManager* achievementManager) override;
    void Save() override;
    void AddJump();

    static void Describe(Platform::TypeBuilder<JumpAchievement>& t);

private:
    int _jumpedCount = 0;
};

}  // namespace Tessel::Modules::AchievementSystem
