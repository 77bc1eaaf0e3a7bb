#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// An alarm (a car's flashing lights) that stands still until the player or an enemy bumps into
// it, then plays for activeDuration seconds. Each bump starts its own run; the first to end
// stops the animation.
class AlramActived : public engine::Behaviour {
    PB_COMPONENT(AlramActived)
public:
    engine::Ref<engine::Animator> animator;  // its own object's when not set
    float activeDuration = 3;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::Routine ActivarAlarma();
};
