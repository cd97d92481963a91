/*
 * Hands the level's spawn object to the hero, who takes the pose from it through SetStartPos.
 * Without a spawn object Setup logs a warning and returns, as SetStartPos takes a reference and
 * needs a real object.
 */
#include "game/Level.h"

#include "game/contracts/IPlayer.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::Core {

void Level::Describe(Platform::TypeBuilder<Level>& t) {
    t.Field("playerSpawnPoint", &Level::playerSpawnPoint);
}

void Level::Setup(IPlayer& playerController) {
    Platform::GameObject* spawn = playerSpawnPoint.Get();
    if (!spawn) {
        Platform::Log::Warning("Level \"{}\": no playerSpawnPoint, the hero stays where it is",
                               GetGameObject().Name());
        return;
    }
    playerController.SetStartPos(*spawn);
}

}  // namespace Corvane::Core
