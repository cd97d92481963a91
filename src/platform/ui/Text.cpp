#include "platform/ui/Text.h"

#include "platform/data/FieldCodec.h"

namespace Platform {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

}  // namespace Platform
