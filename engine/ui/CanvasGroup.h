#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine {

class GameObject;

// Fades and gates a part of the UI: its object and everything under it.
// - alpha reads within 0..1 whatever was set or authored: above 1 reads 1, below 0 reads 0, +inf
//   reads 1, and NaN and -inf read 0 (a broken fade hides its panel rather than covering the screen).
// - Groups nest: the effective alpha is the product of the groups on the object and its parents, and
//   widgets take input only when every such group is interactable and blocks raycasts. A group with
//   "ignoreParentGroups" ends the walk up at its object. A disabled group has no effect.
//
// Authored fields: "alpha" (default 1), "interactable" (true), "blocksRaycasts" (true),
// "ignoreParentGroups" (false).
class CanvasGroup : public Behaviour {
    PB_COMPONENT(CanvasGroup)
public:
    void Describe(Fields& f) override;

    float alpha() const;
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The product of the alphas of the enabled groups on this object and above it.
    float EffectiveAlpha() const;
    // Every enabled group on this object and above it is interactable (blocks raycasts).
    bool IsInteractableInHierarchy() const;
    bool BlocksRaycastsInHierarchy() const;

    // The same, for any object: the groups on it and above it (1 and true when there are none).
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
