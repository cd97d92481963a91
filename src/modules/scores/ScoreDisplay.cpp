/*
 * Shows a score as text and keeps it up to date through an event subscription. OnEnable subscribes
 * to the event that fits scoreType and writes the present value at once, OnDisable takes that
 * subscription back, and Start sets the icon. The subscribed score and type are remembered apart
 * from the public fields, which may therefore change while the display is enabled.
 */
#include "modules/scores/ScoreDisplay.h"

#include <fmt/format.h>

#include <string>

#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::ScoreSystem {

void ScoreDisplay::Describe(Platform::TypeBuilder<ScoreDisplay>& t) {
    t.Base<Shared::BaseDisplay>()
        .Field("scoreData", &ScoreDisplay::scoreData)
        .Field("scoreImage", &ScoreDisplay::scoreImage)
        .Field("scoreType", &ScoreDisplay::scoreType);
}

std::string ScoreDisplay::GetDisplayName() const {
    return fmt::format("ScoreDisplay => {} - {}", scoreData ? scoreData->scoreName : "",
                       Platform::EnumName(scoreType));
}

void ScoreDisplay::Start() {
    if (Platform::Image* image = scoreImage.Get(); image && scoreData)
        image->sprite = scoreData->scoreSprite;
}

void ScoreDisplay::OnEnable() {
    if (!scoreData)
        return;
    switch (scoreType) {
        case ScoreType::BestScore:
            _token = scoreData->OnBestScoreChanged.Add(
                [this](int best) { UpdateText(std::to_string(best)); }, this);
            UpdateText(std::to_string(scoreData->BestScore()));
            break;
        case ScoreType::CurrentScore:
            // This event also arrives for operations that leave the score as it was; the same text
            // is then simply written again.
            _token = scoreData->OnScoreModified.Add(
                [this](ScoreData::ScoreModifyData d) {
                    UpdateText(std::to_string(d.CurrentScore));
                },
                this);
            UpdateText(std::to_string(scoreData->CurrentScore()));
            break;
        default:
            return;
    }
    _subscribed = scoreData;
    _subscribedType = scoreType;
}

void ScoreDisplay::OnDisable() {
    if (!_subscribed)
        return;
    // The token belongs to the event chosen in OnEnable, so the remembered type picks the event,
    // not the present scoreType.
    if (_subscribedType == ScoreType::BestScore)
        _subscribed->OnBestScoreChanged.Remove(_token);
    else
        _subscribed->OnScoreModified.Remove(_token);
    _subscribed = nullptr;
    _token = 0;
}

}  // namespace Tessel::Modules::ScoreSystem
