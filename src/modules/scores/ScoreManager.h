#pragma once
// ScoreManager: the framework module that loads and saves the scores, finds one by id and
// resets the current scores at the start of every level scene.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/scores/ScoreData.h"
#include "platform/scene/Component.h"

namespace Tessel::Modules::ScoreSystem {

enum class ScoreType : std::int32_t { CurrentScore = 0, BestScore = 1 };

class ScoreManager : public Platform::Component, public Core::ISetup, public Core::ISave {
public:
    ScoreData* mainScore = nullptr;
    std::vector<ScoreData*> scores;

    // Set by Setup; empty again once the module is destroyed.
    static ScoreManager* Instance();
    ScoreData* MainScore() const { return mainScore; }

    void Setup(Core::TesselManager* tesselManager) override;
    void Save() override;

    const std::vector<ScoreData*>& GetAllScores() const { return scores; }
    // False and a null score when the id is unknown.
    bool TryGetScoreData(const std::string& scoreID, ScoreData*& scoreData) const;
    void ResetAllScores();

    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<ScoreManager>& t);

private:
    std::unordered_map<std::string, ScoreData*> _scoreDic;
};

}  // namespace Tessel::Modules::ScoreSystem

PLATFORM_ENUM_NAMES(Tessel::Modules::ScoreSystem::ScoreType, "CurrentScore", "BestScore");
