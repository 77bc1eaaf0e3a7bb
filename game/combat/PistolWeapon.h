#pragma once

#include "game/combat/GunWeapon.h"

namespace DefaultNamespace {

// The pistol: slow, a bullet a shot, and quiet about a miss.
class PistolWeapon : public GunWeapon {
    PB_COMPONENT(PistolWeapon)
protected:
    void Shoot() override;
};

}  // namespace DefaultNamespace
