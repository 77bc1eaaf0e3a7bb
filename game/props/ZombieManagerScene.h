#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// The helicopter escape at the end of the zombie night: the player reaching the pad vanishes into
// the helicopter, which takes off heliDelay seconds later; the survival screen follows after
// canvasDelay more. The escaped player can no longer be hurt, and no enemy keeps chasing it.
class ZombieManagerScene : public engine::Behaviour {
    PB_COMPONENT(ZombieManagerScene)
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Animator> heliAnimator;
    engine::Ref<engine::GameObject> canvasAlive;
    float heliDelay = 2;
    float canvasDelay = 5;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Escapar();
};
