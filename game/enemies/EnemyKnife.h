#pragma once

#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"

namespace Enemies {

// The melee fighter: walks up to the player and strikes with one of two blows; the blow's damage
// comes from the strike animation's event, so it lands (or misses) at the moment of the hit.
class EnemyKnife : public Enemy {
    PB_COMPONENT(EnemyKnife)
public:
    // A blow still reaches a player this far beyond attackRange when its event fires.
    static constexpr float kReachBeyondRange = 1.0f;
    static constexpr float kNewAttackRange = 0.3f;

    engine::Ref<engine::Animator> animator;
    bool isAttacking = false;  // a strike is under way; cleared by its animation event

    void Describe(engine::Fields& f) override;
    void Update() override;

    // Animation events of the strikes: the melee hit test.
    void AttackKick();
    void AttackBat();

protected:
    void Flee() override {}
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;
};

}  // namespace Enemies
