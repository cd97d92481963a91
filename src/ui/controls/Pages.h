#pragma once
// Pages: a strip of pages laid out by hand (a fixed count and width) that the player
// drags sideways and that snaps to the nearest page on release. It moves the anchored
// position of its own rectangle; page p (from 1) is in view at x = -0.5 W - W (p - 1).

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class RectTransform;
template <typename T>
class TypeBuilder;
}  // namespace Platform

namespace Tessel::UI {

class Pages : public Platform::Component,
              public Platform::IBeginDragHandler,
              public Platform::IDragHandler,
              public Platform::IEndDragHandler {
public:
    int pagesCount = 3;
    float pageWidth = 700.0f;
    float smooth = 20.0f;

    float GetXPosBasedOnPage(int page) const;
    // Where the strip is heading.
    glm::vec2 Target() const { return _newPos; }

    void Awake() override;
    void Update() override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

    static void Describe(Platform::TypeBuilder<Pages>& t);

private:
    Platform::Ref<Platform::RectTransform> _rectTransform;
    glm::vec2 _startPos{0.0f};
    glm::vec2 _newPos{0.0f};
    glm::vec2 _smoothVelocity{0.0f};
};

}  // namespace Tessel::UI
