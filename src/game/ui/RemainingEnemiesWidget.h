#pragma once
// RemainingEnemiesWidget: the number of enemies left in the level, in a text label.
// It listens to the enemy registry only while enabled, and holds the registry weakly:
// the registry may be gone first when the level scene unloads.

#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class Text;
}  // namespace Platform
namespace Corvane::EnemySystem {
class EnemyManager;
}

namespace Corvane::UI {

class RemainingEnemiesWidget : public Platform::Component {
public:
    Platform::Ref<Platform::Text> remainingEnemiesText;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Platform::TypeBuilder<RemainingEnemiesWidget>& t);

private:
    void Show(int remaining);

    Platform::Ref<EnemySystem::EnemyManager> _subscribed;
    Platform::EventToken _token = 0;
};

}  // namespace Corvane::UI
