#include "core/CustomOpenInTessel.h"

namespace Tessel::Core {

void CustomOpenInTessel::Describe(Platform::TypeBuilder<CustomOpenInTessel>& t) {
    t.Field("sprite", &CustomOpenInTessel::sprite).Field("text", &CustomOpenInTessel::text);
}

PLATFORM_REGISTER_TYPE(CustomOpenInTessel, "CustomOpenInTessel");

}  // namespace Tessel::Core
