#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"

namespace engine {

PB_REGISTER_COMPONENT(CanvasGroup)

namespace {
// Visits the enabled groups on `object` and its parents, nearest first, until `visit` returns false
// or a group that ignores its parents has been passed.
template <class F>
void ForEachGroupUp(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o;) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!visit(*g)) return;
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
}
}  // namespace

void CanvasGroup::Describe(Fields& f) {
    f.Field("alpha", alpha_);
    f.Field("interactable", interactable_);
    f.Field("blocksRaycasts", blocksRaycasts_);
    f.Field("ignoreParentGroups", ignoreParentGroups_);
}

// Clamp sends NaN to the lower end; the authored value is clamped on read as well.
float CanvasGroup::alpha() const { return Mathf::Clamp01(alpha_); }
void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool all = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return all = g.interactable(); });
    return all;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool all = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return all = g.blocksRaycasts(); });
    return all;
}

float CanvasGroup::EffectiveAlpha() const { return AlphaAt(gameObject()); }
bool CanvasGroup::IsInteractableInHierarchy() const { return InteractableAt(gameObject()); }
bool CanvasGroup::BlocksRaycastsInHierarchy() const { return BlocksRaycastsAt(gameObject()); }

}  // namespace engine
