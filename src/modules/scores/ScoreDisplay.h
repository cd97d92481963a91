#pragma once
// ScoreDisplay: the current or the best score of one ScoreData in a text label.

#include "modules/scores/ScoreData.h"
#include "modules/scores/ScoreManager.h"
#include "modules/shared/BaseDisplay.h"
#include "platform/ui/Image.h"

namespace Tessel::Modules::ScoreSystem {

class ScoreDisplay : public Shared::BaseDisplay {
public:
    ScoreData* scoreData = nullptr;
    Platform::Ref<Platform::Image> scoreImage;
    ScoreType scoreType = ScoreType::CurrentScore;

    std::string GetDisplayName() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Platform::TypeBuilder<ScoreDisplay>& t);

private:
    ScoreData* _subscribed = nullptr;
    ScoreType _subscribedType = ScoreType::CurrentScore;
    Platform::EventToken _token = 0;
};

}  // namespace Tessel::Modules::ScoreSystem
