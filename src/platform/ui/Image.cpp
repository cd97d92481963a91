#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"

namespace Platform {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace Platform
