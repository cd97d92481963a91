/*
 * Lays out a row of child rectangles in two steps: it collects the children with their sizes, then
 * walks the row and writes anchors, size and position. PreferredSizeOf and the group's
 * PreferredSize call each other, so nested groups are measured down the tree. Layout() works from
 * the current size of its own rectangle, which must therefore be settled before the call.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Field("padding", &HorizontalLayoutGroup::padding)
        .Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("childAlignment", &HorizontalLayoutGroup::childAlignment)
        .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
}

glm::vec2 PreferredSizeOf(const GameObject& object) {
    // Each axis takes the largest wish among the enabled components, so width and height may come
    // from different ones.
    glm::vec2 size(0.0f);
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (const auto* text = dynamic_cast<const Text*>(c.get()))
            size = glm::max(size, glm::vec2(text->PreferredWidth(), text->PreferredHeight()));
        else if (const auto* image = dynamic_cast<const Image*>(c.get()))
            size = glm::max(size, image->NativeSize());
        else if (const auto* group = dynamic_cast<const HorizontalLayoutGroup*>(c.get()))
            size = glm::max(size, group->PreferredSize());
    }
    return size;
}

namespace {

// Horizontal alignment 0 (left) .. 1 (right); vertical 0 (top) .. 1 (bottom).
glm::vec2 AlignmentOf(TextAlignment a) {
    // Relies on the enumerators running row by row, three to a row: value 5 is column 2 of row 1,
    // giving 1.0 across and 0.5 down.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

template <typename F>
void ForEachLaidOut(const GameObject& object, F&& fn) {
    for (const auto& child : object.Children()) {
        // A skipped child takes neither a slot nor spacing.
        if (!child->ActiveSelf())
            continue;
        if (RectTransform* r = child->GetComponent<RectTransform>())
            fn(*child, *r);
    }
}

}  // namespace

glm::vec2 HorizontalLayoutGroup::PreferredSize() const {
    float width = padding.x + padding.y, height = 0.0f;
    int n = 0;
    ForEachLaidOut(GetGameObject(), [&](const GameObject& child, const RectTransform& r) {
        const glm::vec2 own = r.sizeDelta;  // a driven child's anchors meet at one point
        const glm::vec2 pref = PreferredSizeOf(child);
        width += childControlWidth ? pref.x : own.x;
        height = std::max(height, childControlHeight ? pref.y : own.y);
        ++n;
    });
    // Spacing lies only between children, so three of them at spacing 10 add 20; an empty group
    // must not subtract any.
    if (n > 1)
        width += spacing * static_cast<float>(n - 1);
    return {width, height + padding.z + padding.w};
}

void HorizontalLayoutGroup::Layout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self)
        return;
    struct Item {
        RectTransform* rect;
        glm::vec2 size;
    };
    std::vector<Item> items;
    items.reserve(GetGameObject().ChildCount());
    ForEachLaidOut(GetGameObject(), [&](const GameObject& child, RectTransform& r) {
        // The current size stands on an axis the group does not control; the preferred size
        // replaces it on the other.
        glm::vec2 s = r.Size();
        if (childControlWidth || childControlHeight) {
            const glm::vec2 pref = PreferredSizeOf(child);
            if (childControlWidth)
                s.x = pref.x;
            if (childControlHeight)
                s.y = pref.y;
        }
        items.push_back({&r, s});
    });
    // The count minus one below is unsigned and would wrap around for an empty row.
    if (items.empty())
        return;

    const glm::vec2 size = self->Size();
    const glm::vec2 align = AlignmentOf(childAlignment);
    const float innerWidth = size.x - padding.x - padding.y;
    const float innerHeight = size.y - padding.z - padding.w;
    float used = spacing * static_cast<float>(items.size() - 1);
    for (const Item& it : items)
        used += it.size.x;
    // Negative when the row is too wide. Nothing is shared out then, and a centred row sticks out
    // equally on both sides.
    const float spare = innerWidth - used;
    const float share =
        childForceExpandWidth && spare > 0.0f ? spare / static_cast<float>(items.size()) : 0.0f;
    // Without expansion the whole row is placed by the alignment.
    float x = padding.x + (share > 0.0f ? 0.0f : spare * align.x);

    for (Item& it : items) {
        RectTransform& r = *it.rect;
        // With an inner width of 300, two children of 100 and spacing 20, the spare 80 gives a
        // share of 40 and slots of 140. A controlled child becomes 140 wide; another stays at 100
        // and sits 20 into its slot when centred.
        float slot = it.size.x + share;
        float width = childControlWidth ? slot : it.size.x;
        float height = it.size.y;
        // Filling the height needs both flags; otherwise the child keeps its collected height and
        // the alignment places it.
        if (childControlHeight && childForceExpandHeight)
            height = innerHeight;
        const float inSlot = (slot - width) * align.x;
        const float y = padding.z + (innerHeight - height) * align.y;  // from the top

        // Top-left anchors; positions measured from the parent's top-left corner.
        r.anchorMin = r.anchorMax = glm::vec2(0.0f, 1.0f);
        r.sizeDelta = glm::vec2(width, height);
        // The position is that of the pivot, with y pointing up. A child 10 below the top, 40 high
        // with pivot 0.5, gets y = -10 - 20 = -30.
        r.anchoredPosition =
            glm::vec2(x + inSlot + width * r.pivot.x, -y - height * (1.0f - r.pivot.y));
        // Advances by the slot rather than the child's width, so a narrower child does not pull
        // the next one closer.
        x += slot + spacing;
    }
}

}  // namespace Platform
