/*
 * Presents a rifle shot as animation, particles, sound and then the spent bullet, and logs a line
 * on a miss.
 */
#include "game/combat/AK47Weapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(AK47Weapon)

void AK47Weapon::Shoot() {
    PlayState("BK_Rifle_Fire", 1);
    PlayShootParticles();
    PlaySound(shootSFX);
    SpendBullet();
}

void AK47Weapon::Missed() { engine::Log::Info("nothing to hit"); }

}  // namespace DefaultNamespace
