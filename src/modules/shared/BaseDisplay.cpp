/*
 * Settles on a label in Awake and writes framed text into it on request; a label assigned
 * beforehand wins over the one found on the same object.
 */
#include "modules/shared/BaseDisplay.h"

#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::Shared {

void BaseDisplay::Describe(Platform::TypeBuilder<BaseDisplay>& t) {
    t.Field("prefix", &BaseDisplay::prefix)
        .Field("suffix", &BaseDisplay::suffix)
        .Field("text", &BaseDisplay::text);
}

void BaseDisplay::Awake() {
    if (!text)
        text.Reset(GetComponent<Platform::Text>());
}

void BaseDisplay::UpdateText(const std::string& txt) {
    if (Platform::Text* label = text.Get())
        label->text = prefix + txt + suffix;
}

}  // namespace Tessel::Modules::Shared
