#pragma once
// ButtonAnimation: a small scale reaction of its own object to the pointer: it grows on
// enter, punches on a click and shrinks back on exit, in real time (it plays on while the
// game is paused). A new animation does not stop a running one; they overlap.

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::UI {

class ButtonAnimation : public Platform::Component,
                        public Platform::IPointerEnterHandler,
                        public Platform::IPointerClickHandler,
                        public Platform::IPointerExitHandler {
public:
    void OnPointerEnter(Platform::PointerEventData& e) override;
    void OnPointerClick(Platform::PointerEventData& e) override;
    void OnPointerExit(Platform::PointerEventData& e) override;

    static void Describe(Platform::TypeBuilder<ButtonAnimation>& t);
};

}  // namespace Tessel::UI
