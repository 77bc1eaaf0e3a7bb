#pragma once

#include "engine/animation/Animator.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/MathTypes.h"
#include "game/bosses/BossBase.h"

namespace DefaultNamespace {

// The grenade boss: stops at its attack range and throws volleys of grenades spread about its
// facing; the throw animation releases each volley at its event.
class BossLevel3 : public BossBase {
    PB_COMPONENT(BossLevel3)
public:
    static constexpr float kNewAttackRange = 0.3f;
    static constexpr float kSpreadDegrees = 15;

    engine::TemplateRef grenadeWeapon;
    engine::Ref<engine::Transform> grenadePivot;
    engine::Ref<engine::Animator> animator;  // plays the throw; anim plays everything else
    float throwForce = 15;
    float damageToHit = 20;
    float radiusOfImpact = 8;
    bool isAttacking = false;
    bool isThrowingGrenades = false;
    engine::Vector2 randomGranadesToThrow{0, 0};

    void Describe(engine::Fields& f) override;
    // Reports bounds of the volley size given the wrong way round.
    void OnValidate() override;

    void ThrowGrenade_CalledFromAnimation();
    void ThrowGrenade_End();

protected:
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;
};

}  // namespace DefaultNamespace
