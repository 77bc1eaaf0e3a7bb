#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Animation;
class Animator;
class World;

// Advances the animators and simple clip players of a world once a frame, after navigation and
// before LateUpdate, on scaled time. Components join while enabled on an active object, in the order
// they were enabled. Events may create, disable or destroy any object, this one included: the frame
// works on weak handles and skips what is gone or switched off, and components enabled during the
// pass start advancing next frame.
class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World&) {}
    int order() const override { return 20; }
    void OnAdvance(float dt) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& animation);
    void Remove(Animation& animation);
    size_t animatorCount() const { return animators_.size(); }

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
