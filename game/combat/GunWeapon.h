#pragma once

#include "game/combat/WeaponBase.h"

namespace DefaultNamespace {

// What the pistol and the rifle share: a rate of fire, a bullet a shot from the shared pool, an
// empty click when the pool is dry, and a direct hit on the chosen target.
class GunWeapon : public WeaponBase {
    PB_COMPONENT(GunWeapon)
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

protected:
    // The effects of one shot, in the gun's own order, with the bullet spent.
    virtual void Shoot() = 0;
    // A shot that finds nothing: the rifle says so in the log, the pistol stays quiet.
    virtual void Missed() {}

private:
    void AllowShoot() { allowToShoot = true; }

    float currentTimeToShootAgain = 0;  // countdown of the scan path
    engine::RaycastHit lastEnemyHit;
    bool allowToShoot = true;
};

}  // namespace DefaultNamespace
