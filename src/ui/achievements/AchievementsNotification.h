#pragma once
// AchievementsNotification: shows the description of every achievement completed as a
// notification, for as long as it is enabled.

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Tessel::Modules::AchievementSystem {

class Achievement;
class AchievementManager;

class AchievementsNotification : public Platform::Component {
public:
    // Seconds a completion stays on screen.
    static constexpr float kDuration = 2.0f;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Subscribe(bool warnWhenMissing);
    void OnAchievementCompleted(Achievement* achievement);

    Platform::Ref<AchievementManager> _manager;
    Platform::EventToken _token = 0;
};

}  // namespace Tessel::Modules::AchievementSystem
