/*
 * Runs a level scene from build to result. Start calls BuildLevel, which turns the saved index
 * into a template, copies it and hands the hero to the copy's Level; Update then scrolls the laser
 * texture. Start, loss and win requests go on to the game manager, a loss at once and a win
 * through a routine. CountLevelsIn stands apart and inspects scenes it builds itself.
 */
#include "game/LevelManager.h"

#include "core/GameManager.h"
#include "game/contracts/IPlayer.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/InstanceSlot.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::Core {

using Tessel::Core::GameManager;
using Tessel::Core::GameState;
using Tessel::Modules::LevelsSystem::LevelsManager;

namespace {

// Looks the game manager up afresh for each request; `request` only completes the error message,
// and callers must check for null.
GameManager* TheGameManager(const char* request) {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        Platform::Log::Error("LevelManager: no GameManager in the scene, {} is dropped", request);
    return gm;
}

}  // namespace

LevelManager* LevelManager::Instance() {
    return Platform::InstanceSlot<LevelManager>::Get();
}

void LevelManager::Describe(Platform::TypeBuilder<LevelManager>& t) {
    t.Field("levels", &LevelManager::levels)
        .Field("laserMaterial", &LevelManager::laserMaterial)
        .Field("laserSpeed", &LevelManager::laserSpeed);
}

void LevelManager::Awake() {
    Platform::InstanceSlot<LevelManager>::Set(this);
}

void LevelManager::OnDestroy() {
    Platform::InstanceSlot<LevelManager>::Clear(this);
}

void LevelManager::Start() {
    _gameManager.Reset(GameManager::Instance());
    BuildLevel();
}

void LevelManager::BuildLevel() {
    if (levels.empty()) {
        Platform::Log::Error(
            "LevelManager \"{}\": levels holds no level template, no level is built",
            GetGameObject().Path());
        return;
    }
    // The index counts from 1, so this default picks the first template.
    int index = 1;
    if (LevelsManager* progression = LevelsManager::Instance())
        index = progression->CurrentLevelIndex();
    else
        Platform::Log::Error("LevelManager: no LevelsManager, the first level is built");

    const int count = static_cast<int>(levels.size());
    int position = index - 1;
    if (position < 0 || position >= count) {
        // The second modulo handles negatives, as % keeps the sign in C++. With 3 templates, index
        // 7 gives position 6, then 0, the first template; index 0 gives -1, then 2, the third.
        position = ((position % count) + count) % count;
        Platform::Log::Warning(
            "LevelManager: level index {} names no template ({} in levels), building template "
            "{} instead",
            index, count, position + 1);
    }

    Level* level = levels[static_cast<std::size_t>(position)];
    if (!level) {
        Platform::Log::Error("LevelManager: levels entry {} is empty, no level is built",
                             position + 1);
        return;
    }
    Platform::GameObject& copy =
        Platform::Instantiate(level->GetGameObject(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    copy.SetActive(true);
    // The index is kept as asked for, not wrapped: index 7 of 3 templates stays 7 while the name
    // is that of template 1.
    _builtLevelIndex = index;
    _builtTemplateName = level->GetGameObject().Name();
    // Setup must run on the copy's Level, as the template's own is not the one in play.
    Level* built = copy.GetComponent<Level>();
    _currentLevel.Reset(built);

    IPlayer* player = Platform::Engine::Scenes().FindFirst<IPlayer>();
    if (!player) {
        Platform::Log::Warning("LevelManager: no hero in the scene to put on the spawn point");
        return;
    }
    if (built)
        built->Setup(*player);
}

void LevelManager::Update() {
    if (laserMaterial)
        laserMaterial->textureOffset += laserSpeed * Platform::Engine::Clock().DeltaTime();
}

void LevelManager::StartGame() {
    auto* gm = GameManager::Instance();
    // The flag is set only after a start from PreGame, so a call that comes too early is not used
    // up and a later one still works.
    if (_hasGameStarted || !gm || gm->CurrentState() != GameState::PreGame)
        return;
    gm->StartGame();
    _hasGameStarted = true;
}

void LevelManager::LoseGame() {
    if (GameManager* gm = TheGameManager("the loss"))
        gm->Lose();
}

void LevelManager::OnEnemyDetectPlayer(Platform::Component* /*enemy*/) {
    LoseGame();
}

void LevelManager::WinGame() {
    StartRoutine(IEWinGame());
}

void LevelManager::OnAllEnemiesDead() {
    StartRoutine(IEWinGame());
}

Platform::Routine LevelManager::IEWinGame() {
    // LoseGame acts at once, so a loss in the same frame reaches the game manager before this win.
    co_await Platform::NextFrame();
    if (GameManager* gm = TheGameManager("the win"))
        gm->WinGame();
}

int CountLevelsIn(Platform::ContentLibrary& library) {
    for (int i = 0; i < library.SceneCount(); ++i) {
        // The scene's objects belong to this vector and go with it at the end of each pass, so
        // only the count may leave the loop.
        std::vector<std::unique_ptr<Platform::GameObject>> roots;
        if (!library.Build(i, roots))
            continue;
        for (const auto& root : roots) {
            if (auto* manager = root->GetComponentInChildren<LevelManager>(true))
                return static_cast<int>(manager->levels.size());
        }
    }
    return -1;
}

}  // namespace Corvane::Core
