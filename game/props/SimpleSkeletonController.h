#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// Key-driven test controls for the dancing skeleton: L lies down (held), Space jumps, K knocks it
// down, the mouse buttons punch; the movement axes, left Shift and left Control walk, run and
// sidestep. At most one trigger a frame, the first that applies.
class SimpleSkeletonController : public engine::Behaviour {
    PB_COMPONENT(SimpleSkeletonController)
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator_;
};
