/*
 * Makes the feedback player known to the type registry under the name "FeedbackPlayer", its
 * effects included.
 */
#include "platform/feedback/FeedbackTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

void RegisterFeedbackTypes(TypeRegistry& registry) {
    registry.Register<FeedbackPlayer>("FeedbackPlayer");
}

}  // namespace Platform
