#pragma once

#include "game/combat/WeaponBase.h"

namespace DefaultNamespace {

// The rifle: fast, a bullet a shot, and says so when a shot finds nothing.
class AK47Weapon : public WeaponBase {
    PB_COMPONENT(AK47Weapon)
public:
    float timeToShootAgain = 1;  // seconds between shots
    float damage = 15;

    engine::Task StartWeapon() override;
    void StopWeapon() override;
    void FireWeapon() override;
    void FireWeapon2(TargetData target) override;

    void OnValidate() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;
    void HashState(engine::StateHasher& h) const override;

private:
    void AllowShoot() { allowToShoot = true; }
    void Shoot();

    float currentTimeToShootAgain = 0;  // countdown of the scan path
    engine::RaycastHit lastEnemyHit;
    bool allowToShoot = true;
};

}  // namespace DefaultNamespace
