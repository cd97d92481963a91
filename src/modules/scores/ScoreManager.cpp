#include "modules/scores/ScoreManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Ref.h"

namespace Tessel::Modules::ScoreSystem {

namespace {
Platform::Ref<ScoreManager>& InstanceRef() {
    static Platform::Ref<ScoreManager> instance;
    return instance;
}
}  // namespace

ScoreManager* ScoreManager::Instance() {
    return InstanceRef().Get();
}

void ScoreManager::Describe(Platform::TypeBuilder<ScoreManager>& t) {
    t.Field("mainScore", &ScoreManager::mainScore).Field("scores", &ScoreManager::scores);
}
PLATFORM_REGISTER_TYPE(ScoreManager, "ScoreManager");

void ScoreManager::Setup(Core::TesselManager*) {
    InstanceRef().Reset(this);
    _scoreDic.clear();
    for (ScoreData* s : scores) {
        if (!s)
            continue;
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
    if (InstanceRef().Get() == this)
        InstanceRef().Reset();
}

}  // namespace Tessel::Modules::ScoreSystem
