#pragma once

#include "game/enemies/Enemy.h"

#include <map>

#include "engine/animation/Animator.h"
#include "game/enemies/EnemyWeaponType.h"

namespace Enemies {

// The gunman: chases to its attack range and shoots the player from there, once per attackTime.
// Its body is one of several models under the child "Model", each with its own animator; the one
// of enemyWeaponType drives every animation.
class EnemyWeapon : public Enemy {
    PB_COMPONENT(EnemyWeapon)
public:
    // How far beyond attackRange a target may step before the gunman chases again.
    static constexpr float kNewAttackRange = 0.3f;

    EnemyWeaponType enemyWeaponType = EnemyWeaponType::Moreno;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    // Also shows only the model of enemyWeaponType.
    void OnValidate() override;

    // The animator of the model this gunman wears; none when the model is missing.
    engine::Animator* modelAnimator() const;

protected:
    void Flee() override;
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;
    float DropLowering() const override { return kGunmanDropLowering; }

private:
    std::map<EnemyWeaponType, engine::Ref<engine::Animator>> modelsAnimator;
    engine::Ref<engine::Transform> model;
};

}  // namespace Enemies
