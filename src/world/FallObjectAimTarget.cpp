/*
 * Passes a shot on to the linked object's Die, then plays the optional effect, and gives the aim a
 * point beside the handle. The two references are checked apart, so a handle without a fallObject
 * still plays its effect.
 */
#include "world/FallObjectAimTarget.h"

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

// The offset is added unrotated: a handle at (2, 3, 0) with the default offset answers (2, 4, 0)
// however it is turned.
glm::vec3 FallObjectAimTarget::GetInteractPoint(const glm::vec3&) {
    return GetTransform().Position() + offset;
}

void FallObjectAimTarget::GotShoot() {
    if (FallObject* object = fallObject.Get()) {
        object->Die();
    } else if (!_warnedUnset) {
        // Set before logging, so repeated shots at an unlinked handle log one line.
        _warnedUnset = true;
        Platform::Log::Warning("FallObjectAimTarget \"{}\": fallObject is not set, nothing falls",
                               GetGameObject().Name());
    }
    if (Platform::FeedbackPlayer* feedbacks = dieFeedbacks.Get())
        feedbacks->Play();
}

void FallObjectAimTarget::Describe(Platform::TypeBuilder<FallObjectAimTarget>& t) {
    t.Field("offset", &FallObjectAimTarget::offset)
        .Field("dieFeedbacks", &FallObjectAimTarget::dieFeedbacks)
        .Field("fallObject", &FallObjectAimTarget::fallObject)
        .Field("sprite", &FallObjectAimTarget::sprite)
        .Field("color", &FallObjectAimTarget::color);
}

}  // namespace Corvane::World
