#include "platform/ui/RectTransform.h"

#include "platform/data/FieldCodec.h"

namespace Platform {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot);
}

glm::vec2 RectTransform::Size() const {
    const GameObject* parent = GetGameObject().Parent();
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!parentRect)
        return sizeDelta;
    return (anchorMax - anchorMin) * parentRect->Size() + sizeDelta;
}

}  // namespace Platform
