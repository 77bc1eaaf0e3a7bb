/*
 * Runs the per-frame pass over two lists of weak handles, clip players first and animators second.
 * Components join and leave through Add and Remove, which share the template helpers, and
 * OnAdvance iterates copies so that those calls can change the lists mid-pass.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // The scan keeps a component added twice from being advanced twice in one frame.
    for (const auto& r : list)
        if (r == &item) return;
    list.emplace_back(&item);
}
template <class T>
void RemoveOne(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.IsNull() || r == &item; });
}
}  // namespace

void AnimatorSystem::Add(Animator& animator) { AddOnce(animators_, animator); }
void AnimatorSystem::Remove(Animator& animator) { RemoveOne(animators_, animator); }
void AnimatorSystem::Add(Animation& animation) { AddOnce(animations_, animation); }
void AnimatorSystem::Remove(Animation& animation) { RemoveOne(animations_, animation); }

void AnimatorSystem::OnAdvance(float dt) {
    // Snapshots: events may enable, disable or destroy animators while the pass runs.
    const std::vector<Ref<Animation>> animations = animations_;
    // Checked right before each call, since an earlier Advance may have destroyed or disabled this
    // one.
    for (const auto& ref : animations)
        if (Animation* a = ref.Get(); a && a->isActiveAndEnabled()) a->Advance(dt);
    const std::vector<Ref<Animator>> animators = animators_;
    for (const auto& ref : animators)
        if (Animator* a = ref.Get(); a && a->isActiveAndEnabled()) a->Advance(dt);
    std::erase_if(animators_, [](const Ref<Animator>& r) { return r.IsNull(); });
    std::erase_if(animations_, [](const Ref<Animation>& r) { return r.IsNull(); });
}

}  // namespace engine
