/*
 * Shows the registry's count of remaining enemies in a label, driven by an event rather than by
 * polling. OnEnable subscribes, and OnDisable unsubscribes from the same registry, which is
 * remembered at subscription. If no registry exists at enable time, the label keeps its text.
 */
#include "game/ui/RemainingEnemiesWidget.h"

#include <string>

#include "enemies/EnemyManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace Corvane::UI {

void RemainingEnemiesWidget::Describe(Platform::TypeBuilder<RemainingEnemiesWidget>& t) {
    t.Field("remainingEnemiesText", &RemainingEnemiesWidget::remainingEnemiesText);
}

void RemainingEnemiesWidget::OnEnable() {
    EnemySystem::EnemyManager* registry = EnemySystem::EnemyManager::Instance();
    if (!registry)
        return;
    _token =
        registry->OnRemainingEnemyChanged.Add([this](int remaining) { Show(remaining); }, this);
    _subscribed.Reset(registry);
    // Draws the present count at once instead of waiting for the next event.
    Show(registry->RemainingEnemiesCount());
}

void RemainingEnemiesWidget::OnDisable() {
    if (EnemySystem::EnemyManager* registry = _subscribed.Get())
        registry->OnRemainingEnemyChanged.Remove(_token);
    _subscribed.Reset(nullptr);
    _token = 0;
}

void RemainingEnemiesWidget::Show(int remaining) {
    if (Platform::Text* label = remainingEnemiesText.Get())
        label->text = std::to_string(remaining);
}

}  // namespace Corvane::UI
