#pragma once

#include "game/combat/GunWeapon.h"

namespace DefaultNamespace {

// The rifle: fast, a bullet a shot, and says so when a shot finds nothing.
class AK47Weapon : public GunWeapon {
    PB_COMPONENT(AK47Weapon)
protected:
    void Shoot() override;
    void Missed() override;
};

}  // namespace DefaultNamespace
