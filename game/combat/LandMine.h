#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"

// What a land mine does, shared by the story mine and the pumpkin mine, which differ only in their
// animation states and the name of their explosion. Stepping on it (player or enemy) arms it for
// good; `timeToExplode` scaled seconds later it plays its explosion, and 1.4 s of real time after
// that, while a pause cannot hold it back, it hurts the player and enemies within its radius.
class LandMine : public engine::Behaviour {
public:
    static constexpr double kBlastDelayMilliseconds = 1400;

    engine::Ref<engine::Animator> anim;
    float timeToExplode = 0;
    float explosionRadius = 0;
    float enemyDamage = 0;
    float playerDamage = 0;
    engine::LayerMask maskToHit = engine::LayerMask::Nothing();

    bool isPlayingMine() const { return isPlayingMine_; }

    void Describe(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    virtual const char* ArmingState() const = 0;
    virtual void ScheduleExplosion(float delay) = 0;
    // The body of the explosion operation: its animation, then the real-time wait and the blast.
    void Detonate(const char* explosionState);

private:
    // Tied to the mine: a mine removed during the wait never blasts.
    engine::Task Blast();
    void PlayState(const char* state);

    bool isPlayingMine_ = false;  // armed; never cleared
};

