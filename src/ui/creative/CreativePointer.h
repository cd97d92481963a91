#pragma once
// CreativePointer: a visible pointer over the screen for recordings and demos. It follows
// the touch or mouse position, fades in while the screen is held and out when released,
// and marks every tap with a ring image that grows and fades. It only reads input and
// moves interface images; nothing else depends on it.

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::CreativeSystem {

class CreativePointer : public Platform::Component {
public:
    bool showOnlyWhenHold = true;
    float fadeSpeed = 20.0f;
    float moveSpeed = 20.0f;
    Platform::Ref<Platform::CanvasGroup> pointer;
    bool showClicks = true;
    std::vector<Platform::Ref<Platform::Image>> clicks;
    glm::vec4 fadeOutColor{1.0f, 1.0f, 1.0f, 1.0f};
    float clickMaxScale = 5.0f;
    glm::vec2 axis{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};

    int ClickIndex() const { return _clickIndex; }

    void Update() override;
    void OnDisable() override;

    static void Describe(Platform::TypeBuilder<CreativePointer>& t);

private:
    void MarkTap(glm::vec2 position);

    int _clickIndex = 0;
    bool _warnedNoClicks = false;
};

}  // namespace Tessel::Modules::CreativeSystem
