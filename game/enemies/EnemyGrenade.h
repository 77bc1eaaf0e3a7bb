#pragma once

#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/data/TemplateRef.h"

namespace Enemies {

// The grenadier: stops at its attack range and throws grenades along its facing; the throw
// animation releases each grenade at its event.
class EnemyGrenade : public Enemy {
    PB_COMPONENT(EnemyGrenade)
public:
    static constexpr float kNewAttackRange = 0.3f;

    engine::TemplateRef grenadeWeapon;  // a grenade template
    engine::Ref<engine::Transform> grenadePivot;
    engine::Ref<engine::Animator> animator;
    float throwForce = 15;
    float damageToHit = 20;
    float radiusOfImpact = 8;
    bool isAttacking = false;
    bool isThrowingGrenades = false;

    void Describe(engine::Fields& f) override;
    void Update() override;

    // Animation events of the throw.
    void ThrowGrenade_CalledFromAnimation();
    void ThrowGrenade_End();
    void AttackKick() {}

protected:
    void Flee() override {}
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;
};

}  // namespace Enemies
