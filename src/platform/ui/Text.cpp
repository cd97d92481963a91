#include "platform/ui/Text.h"

namespace Platform {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}
PLATFORM_REGISTER_TYPE(Text, "Text");

}  // namespace Platform
