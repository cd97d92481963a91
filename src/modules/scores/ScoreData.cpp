/*
 * Keeps a current and a best score and tells listeners when they change. Add, Remove and SetScore
 * share one path: bound the new value, store it, send the modification record, then raise the best
 * score if it was beaten. They only mark the score as changed; Save writes the best score to the
 * store and needs Setup to have run before. The current score is not persisted.
 */
#include "modules/scores/ScoreData.h"

#include "modules/shared/Saturating.h"
#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::ScoreSystem {

using Shared::ModifyOperation;

void ScoreData::Describe(Platform::TypeBuilder<ScoreData>& t) {
    t.Field("scoreID", &ScoreData::scoreID)
        .Field("scoreName", &ScoreData::scoreName)
        .Field("scoreSprite", &ScoreData::scoreSprite)
        .Field("startAmount", &ScoreData::startAmount)
        .Field("allowBelow0", &ScoreData::allowBelow0);
}

// An equal value raises no event here, yet the callers still send OnScoreModified. Removing 5 from
// a score of 0 with allowBelow0 off gives -5, is bounded back to 0 and so sends only the
// modification record.
void ScoreData::StoreCurrentScore(int value) {
    if (value == _currentScore)
        return;
    _currentScore = value;
    OnScoreChanged.Invoke(_currentScore);
}

void ScoreData::StoreBestScore(int value) {
    if (value == _bestScore)
        return;
    _bestScore = value;
    OnBestScoreChanged.Invoke(_bestScore);
}

int ScoreData::Bound(int value) const {
    return !allowBelow0 && value < 0 ? 0 : value;
}

// The flag describes the latest operation, not the whole run. With a best of 10, reaching 12 sets
// it, and a following Remove(1) clears it while the best stays 12.
void ScoreData::UpdateBestScore() {
    if (_currentScore > _bestScore) {
        _hasBestScore = true;
        StoreBestScore(_currentScore);
    } else {
        _hasBestScore = false;
    }
}

void ScoreData::Setup() {
    StoreBestScore(Platform::Engine::Store().LoadInt(StoreKey(), startAmount));
    StoreCurrentScore(startAmount);
    _hasChanged = false;
    _loaded = true;
}

void ScoreData::Save(bool force) {
    // force skips only this test; a score that is not loaded is still refused below.
    if (!force && !_hasChanged)
        return;
    if (!_loaded) {
        if (!_warnedNotLoaded) {
            _warnedNotLoaded = true;
            Platform::Log::Warning(
                "Score {}: saved before it was set up (is it listed in the ScoreManager's "
                "scores?); its best score is not written",
                scoreID);
        }
        return;
    }
    Platform::Engine::Store().SaveInt(StoreKey(), _bestScore);
    _hasChanged = false;
}

void ScoreData::Add(int amount) {
    // Saturation comes first, then the bound: 3 plus -5 gives -2, which is stored as 0 when
    // allowBelow0 is off, while the record below still reports -5.
    StoreCurrentScore(Bound(Shared::SaturatingAdd(_currentScore, amount)));
    OnScoreModified.Invoke({_currentScore, _bestScore, amount, ModifyOperation::Add});
    UpdateBestScore();
    _hasChanged = true;
}

void ScoreData::Remove(int amount) {
    StoreCurrentScore(Bound(Shared::SaturatingSubtract(_currentScore, amount)));
    OnScoreModified.Invoke({_currentScore, _bestScore, amount, ModifyOperation::Remove});
    UpdateBestScore();
    _hasChanged = true;
}

void ScoreData::SetScore(int newScore) {
    StoreCurrentScore(Bound(newScore));
    OnScoreModified.Invoke({_currentScore, _bestScore, 0, ModifyOperation::Reset});
    UpdateBestScore();
    _hasChanged = true;
}

void ScoreData::ResetScore() {
    // The start amount is taken as it is, without Bound, and _hasBestScore keeps its last result.
    StoreCurrentScore(startAmount);
    OnScoreModified.Invoke({_currentScore, _bestScore, 0, ModifyOperation::Reset});
    _hasChanged = true;
}

void ScoreData::ResetBestScore() {
    _hasBestScore = false;
    StoreBestScore(startAmount);
    _hasChanged = true;
}

void ScoreData::ResetCompletely() {
    // The best score goes first, so the record sent by ResetScore already carries the reset best.
    ResetBestScore();
    ResetScore();
}

}  // namespace Tessel::Modules::ScoreSystem
