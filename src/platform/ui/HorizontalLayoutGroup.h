#pragma once
// HorizontalLayoutGroup: places the active children (those with a rectangle) of its
// object side by side, left to right, inside its rectangle less the padding, spacing
// apart.
//
// Sizes: a child whose size the group does not control (childControlWidth/Height off)
// keeps its own; a controlled child gets its preferred size (a text label's measured
// text, an image's sprite size, a nested horizontal group's total; 0 otherwise). With
// childForceExpandWidth the width left over is shared among the children (it widens a
// controlled child and widens the slot of the others, which childAlignment then places
// in it); childForceExpandHeight likewise fills the height. Without expansion the row as
// a whole, and each child across the row, is placed by childAlignment.
//
// The group drives its children's anchors (top-left), anchoredPosition and, where it
// controls them, sizeDelta. It lays them out again in every layout pass, so children
// added, removed, reordered, shown, hidden or resized are taken at the next pass;
// Layout() does it at once.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Platform {

template <typename T>
class TypeBuilder;

class HorizontalLayoutGroup : public Component {
public:
    glm::vec4 padding{0.0f};  // left, right, top, bottom, in rectangle units
    float spacing = 0.0f;
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Layout();
    // Padding plus the children's preferred widths (own widths where not controlled)
    // plus the spacing between them; the tallest child's height plus padding.
    glm::vec2 PreferredSize() const;

    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

// What a rectangle asks for when a layout controls its size (see above).
glm::vec2 PreferredSizeOf(const GameObject& object);

}  // namespace Platform
