// Waits for physics, audio, particles, the animator, the damage contract and the player data, which are being written alongside.
#if __has_include("engine/physics/PhysicsWorld.h") && __has_include("game/combat/IDamagable.h") && \
    __has_include("game/core/TaskCancellationSource.h") && __has_include("game/player/PlayerData.h") && \
    __has_include("engine/animation/Animator.h") && __has_include("engine/audio/AudioSource.h") && \
    __has_include("engine/render/ParticleSystem.h") && __has_include("engine/render/Sprite.h")

#include "game/combat/WeaponTestScene.h"

#include "engine/core/ComponentRegistration.h"

namespace weapontest {
PB_REGISTER_COMPONENT(Trigger)
}

#endif
