#pragma once
// ScoreData: one kind of points. The current score starts afresh for every level scene;
// the best score follows the highest current score ever reached and is persisted under
// "BestScoreKey" + scoreID.

#include <string>

#include "modules/shared/ModifyOperation.h"
#include "platform/data/DataAsset.h"
#include "platform/event/Event.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::ScoreSystem {

class ScoreData : public Platform::DataAsset {
public:
    static constexpr const char* StoreKeyPrefix = "BestScoreKey";

    struct ScoreModifyData {
        int CurrentScore = 0;
        // The best score before this operation raised it.
        int BestScore = 0;
        int ModifiedAmount = 0;
        Shared::ModifyOperation Operation = Shared::ModifyOperation::Add;
        bool operator==(const ScoreModifyData&) const = default;
    };

    std::string scoreID = "ScoreID";
    std::string scoreName = "Score Name";
    std::string scoreSprite;  // icon name; empty = none
    int startAmount = 0;
    bool allowBelow0 = false;

    Platform::Event<int> OnScoreChanged;
    Platform::Event<ScoreModifyData> OnScoreModified;
    Platform::Event<int> OnBestScoreChanged;

    const std::string& ScoreID() const { return scoreID; }
    const std::string& ScoreName() const { return scoreName; }
    const std::string& ScoreSprite() const { return scoreSprite; }
    int CurrentScore() const { return _currentScore; }
    int BestScore() const { return _bestScore; }
    // Whether the last Add, Remove or SetScore raised the best score.
    bool HasBestScore() const { return _hasBestScore; }
    bool HasChanged() const { return _hasChanged; }
    std::string StoreKey() const { return StoreKeyPrefix + scoreID; }

    void Setup();
    // A score that was never set up has not read its stored best, so it writes nothing
    // (and says so once) rather than overwrite the player's record with a guess.
    void Save(bool force);
    void Add(int amount);
    void Remove(int amount);
    void SetScore(int newScore);
    void ResetScore();
    void ResetBestScore();
    void ResetCompletely();

    static void Describe(Platform::TypeBuilder<ScoreData>& t);

private:
    void StoreCurrentScore(int value);
    void StoreBestScore(int value);
    int Bound(int value) const;
    void UpdateBestScore();

    bool _hasChanged = false;
    bool _loaded = false;
    bool _warnedNotLoaded = false;
    int _currentScore = 0;
    int _bestScore = 0;
    bool _hasBestScore = false;
};

}  // namespace Tessel::Modules::ScoreSystem
