/*
 * Sets up the listed scores and passes saving and resetting on to them. Setup also builds the id
 * index, so TryGetScoreData finds nothing before it has run. mainScore is not set up through its
 * own field and has to be in scores as well to load its record.
 */
#include "modules/scores/ScoreManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Modules::ScoreSystem {

ScoreManager* ScoreManager::Instance() {
    return Platform::InstanceSlot<ScoreManager>::Get();
}

void ScoreManager::Describe(Platform::TypeBuilder<ScoreManager>& t) {
    t.Field("mainScore", &ScoreManager::mainScore).Field("scores", &ScoreManager::scores);
}

void ScoreManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<ScoreManager>::Set(this);
    _scoreDic.clear();
    for (ScoreData* s : scores) {
        if (!s)
            continue;
        // With a duplicate id the first score keeps the place in the index; the later one is still
        // set up and saved.
        _scoreDic.try_emplace(s->scoreID, s);
        s->Setup();
    }
}

void ScoreManager::Save() {
    if (mainScore)
        mainScore->Save(false);
    for (ScoreData* s : scores) {
        if (s)
            s->Save(false);
    }
}

bool ScoreManager::TryGetScoreData(const std::string& scoreID, ScoreData*& scoreData) const {
    auto it = _scoreDic.find(scoreID);
    scoreData = it == _scoreDic.end() ? nullptr : it->second;
    return scoreData != nullptr;
}

void ScoreManager::ResetAllScores() {
    if (mainScore)
        mainScore->ResetScore();
    for (ScoreData* s : scores) {
        if (s)
            s->ResetScore();
    }
}

void ScoreManager::OnDestroy() {
    Platform::InstanceSlot<ScoreManager>::Clear(this);
}

}  // namespace Tessel::Modules::ScoreSystem
