#pragma once

#include "engine/data/TemplateRef.h"
#include "game/bosses/BossBase.h"
#include "game/combat/RocketWeapon.h"
#include "game/player/Player.h"

namespace DefaultNamespace {

// The last boss: at its attack range it fires bazooka warheads, one per attackTime, each released
// by its shot animation, and stands still while a shot plays. Its death leaves the body in the
// scene, for the battle to walk it along the closing route.
class BossFinalLevel : public BossBase {
    PB_COMPONENT(BossFinalLevel)
public:
    static constexpr float kNewAttackRange = 0.3f;

    engine::Ref<Script::Player> player;  // the one this boss aims at; the scene's player when unset
    engine::Ref<RocketWeapon> rocketWeapon;
    engine::TemplateRef bazookaWeapon;
    engine::Ref<engine::Transform> bazookaPivot;
    float throwForce = 15;
    float radiusOfImpact = 15;
    bool isAttacking = false;
    bool isThrowingGrenades = false;

    void Describe(engine::Fields& f) override;
    void Awake() override;

    void OnStartHealing() override;
    void OnStopHealing() override;

    void ThrowBazooka_CalledFromAnimation();
    void ThrowBazooka_End();

protected:
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;

private:
    // The player aimed at: the authored one, else the scene's player character.
    engine::GameObject* Target() const;
};

}  // namespace DefaultNamespace
