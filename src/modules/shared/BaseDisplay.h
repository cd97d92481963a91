#pragma once
// BaseDisplay: the common base of the components that show one value as text (wallet,
// score, current level). It owns the label and frames every shown value with a fixed
// prefix and suffix, so one display can read "$12" or "12 pts".

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace Tessel::Modules::Shared {

class BaseDisplay : public Platform::Component {
public:
    std::string prefix;
    std::string suffix;
    // When unset, the label on the same object is taken at creation.
    Platform::Ref<Platform::Text> text;

    // Derived displays that override Awake call this first.
    void Awake() override;
    // A descriptive name for tools; nothing in the running game calls it.
    virtual std::string GetDisplayName() const = 0;
    // Shows prefix + txt + suffix. Without a label, nothing happens.
    virtual void UpdateText(const std::string& txt);

    static void Describe(Platform::TypeBuilder<BaseDisplay>& t);
};

}  // namespace Tessel::Modules::Shared
