/*
 * Binds the slow and the normal factor to the field names under which they are described.
 */
#include "player/PlayerTimeScale.h"

#include "platform/data/FieldCodec.h"

namespace Corvane::Player {

void PlayerTimeScale::Describe(Platform::TypeBuilder<PlayerTimeScale>& t) {
    t.Field("minTimeScale", &PlayerTimeScale::minTimeScale)
        .Field("maxTimeScale", &PlayerTimeScale::maxTimeScale);
}

}  // namespace Corvane::Player
