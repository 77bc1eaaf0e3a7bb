/*
 * Carries out the effects of one shot and takes a bullet from the pool without checking that one
 * is left.
 */
#include "game/combat/PistolWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(PistolWeapon)

void PistolWeapon::Shoot() {
    PlaySound(shootSFX);
    PlayState("BK_Pistol_Fire", 1);
    SpendBullet();
    PlayShootParticles();
}

}  // namespace DefaultNamespace
