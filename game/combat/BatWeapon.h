#pragma once

#include <string>

#include "game/combat/AnimationEvents.h"
#include "game/combat/WeaponBase.h"

namespace DefaultNamespace {

// The bat: a swing animation whose hit event strikes the target if it stands within reach. Swings
// that follow each other quickly build a combo whose last swing is a special one.
class BatWeapon : public WeaponBase {
    PB_COMPONENT(BatWeapon)
public:
    static constexpr float kReach = 3;  // horizontal distance, height ignored

    std::string idBateo;         // animation state of a normal swing
    std::string idBateoSpecial;  // animation state of the special swing
    int produceSpecialBateoEvery = 2;
    float minTimeToAcummSpecial = 1;  // most seconds between two swings that still count toward the combo
    float timeToShootAgain = 1;
    float bateoDamage = 15;
    float bateoSpecialDamage = 25;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimationEvents> animationEvents;
    bool specialBateo = false;  // the swing under way is special

    engine::Task StartWeapon() override;
    void StopWeapon() override {}
    void FireWeapon() override {}
    void FireWeapon2(TargetData target) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
    void HashState(engine::StateHasher& h) const override;

private:
    void SwingStarted();
    void SwingHit();
    void SwingEnded();

    float currentTimeToShootAgain = 0;
    float currentProduceSpecialBateoEvery = 0;  // combo counter
    float currentMinTimeToAcummSpecial = 0;     // seconds since the last swing started
    engine::RaycastHit lastEnemyHit;
    TargetData targetData;
};

}  // namespace DefaultNamespace
