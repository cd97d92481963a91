/*
 * Registers the marker's picture name and caption as the fields "sprite" and "text".
 */
#include "core/CustomOpenInTessel.h"

namespace Tessel::Core {

void CustomOpenInTessel::Describe(Platform::TypeBuilder<CustomOpenInTessel>& t) {
    t.Field("sprite", &CustomOpenInTessel::sprite).Field("text", &CustomOpenInTessel::text);
}

}  // namespace Tessel::Core
