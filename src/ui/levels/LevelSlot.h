#pragma once
// LevelSlot: the template of one slot of the levels menu: the level's number, its stars
// when it can be played, a marker on the current level, and a button that picks it.

#include <functional>

#include "modules/levels/LevelData.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Tessel::Modules::LevelsSystem::UI {

class LevelSlot : public Platform::Component {
public:
    // When unset, the button on the same object.
    Platform::Ref<Platform::Button> button;
    // One star, a child of the star row; hidden, copied once per star.
    Platform::Ref<Platform::Image> starPrefab;
    Platform::Ref<Platform::GameObject> selectedObject;
    Platform::Ref<Platform::Text> nameText;

    void Setup(LevelData* levelData, bool isActive, std::function<void()> callback);
    void SetAsCurrentSelected(bool currentSelected);
    // Runs the callback, if any.
    void Click();

    LevelData* Level() const { return _level; }
    int StarCount() const { return static_cast<int>(_stars.size()); }

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<LevelSlot>& t);

private:
    std::function<void()> _callback;
    LevelData* _level = nullptr;
    std::vector<Platform::Ref<Platform::GameObject>> _stars;
    Platform::Ref<Platform::Button> _subscribed;
    Platform::EventToken _clickToken = 0;
};

}  // namespace Tessel::Modules::LevelsSystem::UI
