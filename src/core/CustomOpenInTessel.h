#pragma once
// CustomOpenInTessel: a marker carrying a picture and a caption for tools that list
// the framework's objects. It has no behaviour.

#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace Tessel::Core {

class CustomOpenInTessel : public Platform::Component {
public:
    std::string sprite;  // the picture's name
    std::string text = "Custom";

    const std::string& Sprite() const { return sprite; }
    const std::string& Text() const { return text; }

    static void Describe(Platform::TypeBuilder<CustomOpenInTessel>& t);
};

}  // namespace Tessel::Core
