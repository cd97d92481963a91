/*
 * Combines the settings of nested canvas groups by walking from an object up through its parents.
 * ForEachGroup visits the groups that apply, and the small functions after it fold them into a
 * product of alphas or a logical and of a switch. The member queries start the walk at the group
 * itself, the static ones at an object with all its groups. Results are computed afresh on each
 * call, so a changed field shows at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Calls `fn` for each enabled group that applies, from `first` (or the groups of
// `object`) upwards, until a group that ignores its parents.
template <typename F>
void ForEachGroup(const GameObject* object, const CanvasGroup* first, F&& fn) {
    if (first) {
        if (first->Enabled())
            fn(*first);
        if (first->Enabled() && first->ignoreParentGroups)
            return;
        // The walk goes on at the parent, so other groups on the same object as `first` are left
        // out. A disabled `first` adds nothing and does not end the walk.
        object = object->Parent();
    }
    for (; object; object = object->Parent()) {
        bool stop = false;
        for (const CanvasGroup* g : object->GetComponents<CanvasGroup>()) {
            if (!g->Enabled())
                continue;
            fn(*g);
            // The stop takes effect after the whole object is done, so its other enabled groups
            // count whatever their order.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

float Alpha(const GameObject* object, const CanvasGroup* first) {
    float a = 1.0f;
    // A group at 0.5 under another at 0.5 gives 0.25.
    ForEachGroup(object, first, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool Interactable(const GameObject* object, const CanvasGroup* first) {
    bool on = true;
    ForEachGroup(object, first, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool Blocks(const GameObject* object, const CanvasGroup* first) {
    bool on = true;
    ForEachGroup(object, first, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace

float CanvasGroup::EffectiveAlpha() const {
    return Alpha(&GetGameObject(), this);
}
bool CanvasGroup::EffectiveInteractable() const {
    return Interactable(&GetGameObject(), this);
}
bool CanvasGroup::EffectiveBlocksRaycasts() const {
    return Blocks(&GetGameObject(), this);
}

float CanvasGroup::AlphaOf(const GameObject& object) {
    return Alpha(&object, nullptr);
}
bool CanvasGroup::InteractableOf(const GameObject& object) {
    return Interactable(&object, nullptr);
}
bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    return Blocks(&object, nullptr);
}

void CanvasGroup::OnEnable() {
    // The rectangle's list holds a plain pointer, which OnDisable must take out again.
    if (RectTransform* r = RectTransform::Of(GetGameObject()))
        RectTransform::Attach(r->_groups, static_cast<const CanvasGroup*>(this));
}

void CanvasGroup::OnDisable() {
    if (RectTransform* r = RectTransform::Of(GetGameObject()))
        std::erase(r->_groups, this);
}

}  // namespace Platform
