#pragma once
// CanvasGroup: a shared alpha and the interactable and input-blocking switches for an
// interface element and everything beneath it. Groups nest: the effective alpha is the
// product of the group's alpha and those of the groups above it, and the element is
// interactable (or blocks input) only if every such group lets it. A group with
// ignoreParentGroups ends the chain at itself. Disabled groups count for nothing.

#include "platform/scene/Component.h"

namespace Platform {

class GameObject;
template <typename T>
class TypeBuilder;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // This group and the groups above it.
    float EffectiveAlpha() const;
    bool EffectiveInteractable() const;
    bool EffectiveBlocksRaycasts() const;

    // What the groups on an object and above it leave to that object (1 and true where
    // no group applies).
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);

    // Tell the object's rectangle (hit tests read it there); overrides call these.
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace Platform
