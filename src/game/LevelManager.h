#pragma once
// game: the level flow of a level scene. This folder owns the level manager (builds the
// level for the saved level index, forwards start, win and loss to the game manager,
// scrolls the shared laser material), the root of a level template (Level), the pool
// manager, the shared line tween (Utility) and the game's section of the run dump.
//
// LevelManager: one per level scene. Before the first frame it instantiates the level
// template for LevelsManager's CurrentLevelIndex (1 is the first entry of `levels`) at the
// origin and puts the hero on its spawn point. An index that names no template (endless
// mode, more levels than templates) is wrapped into the list with one warning; a list
// without templates is a content error.

#include <vector>

#include <glm/glm.hpp>

#include "game/Level.h"
#include "platform/data/FieldCodec.h"
#include "platform/mesh/Material.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class ContentLibrary;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Corvane::Core {

// The level templates in level order; content may not give an empty list.
struct LevelTemplates {
    std::vector<Platform::Ref<Level>> items;

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    Level* operator[](std::size_t i) const { return items[i].Get(); }
};

class LevelManager : public Platform::Component {
public:
    LevelTemplates levels;
    // Shared by every laser beam; its texture offset scrolls by laserSpeed (texture widths
    // per second of game time), without bound: the texture repeats.
    Platform::Material* laserMaterial = nullptr;
    glm::vec2 laserSpeed{1.0f, 0.0f};

    // The scene's level manager: the last one created while it lives.
    static LevelManager* Instance();

    // Starts the game once, from the pre-game state only; other calls do nothing.
    void StartGame();
    void LoseGame();
    // Detection by an enemy loses the level; the enemy is not used.
    void OnEnemyDetectPlayer(Platform::Component* enemy);
    // Both start the win sequence, which wins one frame later (the game manager refuses a
    // win after a loss or a second one).
    void WinGame();
    void OnAllEnemiesDead();
    Platform::Routine IEWinGame();

    bool HasGameStarted() const { return _hasGameStarted; }
    // The level built for this scene (null before the first frame or without templates),
    // the index it was built for and the template's name.
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    int BuiltLevelIndex() const { return _builtLevelIndex; }
    const std::string& BuiltTemplateName() const { return _builtTemplateName; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(Platform::TypeBuilder<LevelManager>& t);

private:
    void BuildLevel();

    bool _hasGameStarted = false;
    Platform::Ref<Platform::Component> _gameManager;
    Platform::Ref<Level> _currentLevel;
    int _builtLevelIndex = 0;
    std::string _builtTemplateName;
};

// How many levels the level manager of `library`'s scenes lists (the first scene that holds
// one), or -1 when no scene holds a level manager. Builds each scene to look.
int CountLevelsIn(Platform::ContentLibrary& library);

}  // namespace Corvane::Core

namespace Platform {

template <>
struct FieldCodec<Corvane::Core::LevelTemplates> {
    static bool Read(const Json& j, Corvane::Core::LevelTemplates& out, ReadContext& ctx) {
        if (j.is_array() && j.empty()) {
            ctx.Error("a level list needs at least one level template");
            return false;
        }
        return FieldCodec<std::vector<Ref<Corvane::Core::Level>>>::Read(j, out.items, ctx);
    }
    static Json Write(const Corvane::Core::LevelTemplates& v) {
        return FieldCodec<std::vector<Ref<Corvane::Core::Level>>>::Write(v.items);
    }
    static void Clone(Corvane::Core::LevelTemplates& dst, const Corvane::Core::LevelTemplates& src,
                      const CloneMap& map) {
        FieldCodec<std::vector<Ref<Corvane::Core::Level>>>::Clone(dst.items, src.items, map);
    }
};

}  // namespace Platform
