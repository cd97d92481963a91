/*
 * Fills a slot for one level and can be called again to reuse it. Setup replaces what the previous
 * call left behind: the callback, the star copies and the click subscription. A click goes from
 * the button through Click() to the stored callback. The button, star, label and marker are each
 * optional, and a missing one is skipped.
 */
#include "ui/levels/LevelSlot.h"

#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Instantiate.h"

namespace Tessel::Modules::LevelsSystem::UI {

void LevelSlot::Describe(Platform::TypeBuilder<LevelSlot>& t) {
    t.Field("button", &LevelSlot::button)
        .Field("starPrefab", &LevelSlot::starPrefab)
        .Field("selectedObject", &LevelSlot::selectedObject)
        .Field("nameText", &LevelSlot::nameText);
}

void LevelSlot::Setup(LevelData* levelData, bool isActive, std::function<void()> callback) {
    _level = levelData;
    Platform::Image* star = starPrefab.Get();
    if (star)
        star->GetGameObject().SetActive(false);
    if (!button)
        button.Reset(GetComponent<Platform::Button>());
    Platform::Button* b = button.Get();
    if (b)
        b->interactable = isActive;
    if (Platform::Text* label = nameText.Get(); label && levelData)
        label->text = std::to_string(levelData->LevelIndex());
    _callback = std::move(callback);

    // The references are checked because a star may already have been destroyed elsewhere.
    for (auto& old : _stars) {
        if (Platform::GameObject* o = old.Get())
            Platform::Destroy(o);
    }
    _stars.clear();
    // A locked slot shows no stars, whatever the level has stored.
    if (isActive && star && levelData) {
        Platform::GameObject& prefab = star->GetGameObject();
        for (int i = 0; i < levelData->LevelStars(); ++i) {
            Platform::GameObject& copy = Platform::Instantiate(prefab, prefab.Parent());
            // The template was hidden above, so its copies start hidden too.
            copy.SetActive(true);
            _stars.emplace_back(&copy);
        }
    }

    // Removing the old subscription first keeps one click from running the callback twice after a
    // second Setup.
    if (_subscribed)
        _subscribed->OnClick.Remove(_clickToken);
    _subscribed.Reset(b);
    // Captures the slot, not the callback, so a click uses whichever callback is stored at that
    // moment.
    if (b)
        _clickToken = b->OnClick.Add([this] { Click(); }, this);
}

void LevelSlot::SetAsCurrentSelected(bool currentSelected) {
    if (Platform::GameObject* marker = selectedObject.Get())
        marker->SetActive(currentSelected);
}

void LevelSlot::Click() {
    if (_callback)
        _callback();
}

void LevelSlot::OnDestroy() {
    if (_subscribed)
        _subscribed->OnClick.Remove(_clickToken);
    _subscribed.Reset();
}

}  // namespace Tessel::Modules::LevelsSystem::UI
