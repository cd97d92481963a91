#pragma once
// RectTransform: the interface element's rectangle, placed relative to its parent's
// rectangle. The anchors are fractions of the parent's rectangle; with both anchors at
// one point the element has the size sizeDelta, and anchoredPosition is the offset of
// its pivot from that point.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class RectTransform : public Component {
public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};

    // The rectangle's size: the anchors' share of the parent rectangle plus sizeDelta.
    // Without a parent rectangle the anchors span nothing and the size is sizeDelta.
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }

    static void Describe(TypeBuilder<RectTransform>& t);
};

}  // namespace Platform
