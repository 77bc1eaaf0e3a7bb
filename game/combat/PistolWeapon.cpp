// Waits for physics, audio, particles, the animator, the damage contract and the player data, which are being written alongside.
#if __has_include("engine/physics/PhysicsWorld.h") && __has_include("game/combat/IDamagable.h") && \
    __has_include("game/core/TaskCancellationSource.h") && __has_include("game/player/PlayerData.h") && \
    __has_include("engine/animation/Animator.h") && __has_include("engine/audio/AudioSource.h") && \
    __has_include("engine/render/ParticleSystem.h") && __has_include("engine/render/Sprite.h")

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

#endif
