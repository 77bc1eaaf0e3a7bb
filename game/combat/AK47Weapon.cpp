// Waits for physics, audio, particles, the animator, the damage contract and the player data, which are being written alongside.
#if __has_include("engine/physics/PhysicsWorld.h") && __has_include("game/combat/IDamagable.h") && \
    __has_include("game/core/TaskCancellationSource.h") && __has_include("game/player/PlayerData.h") && \
    __has_include("engine/animation/Animator.h") && __has_include("engine/audio/AudioSource.h") && \
    __has_include("engine/render/ParticleSystem.h") && __has_include("engine/render/Sprite.h")

#include "game/combat/AK47Weapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/combat/IDamagable.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(AK47Weapon)

namespace {
// The scan path hits for a fixed amount, whatever the rifle's own damage.
constexpr float kScanDamage = 15;
}  // namespace

void AK47Weapon::Shoot() {
    PlayState("BK_Rifle_Fire", 1);
    PlayShootParticles();
    PlaySound(shootSFX);
    SpendBullet();
}

void AK47Weapon::FireWeapon2(TargetData target) {
    if (!allowToShoot) return;
    allowToShoot = false;
    Invoke(&AK47Weapon::AllowShoot, timeToShootAgain);
    if (!HasBullets()) {
        // The empty click repeats at the rate of fire while fire is held.
        currentTimeToShootAgain = timeToShootAgain;
        PlaySound(outOfBullet);
        return;
    }
    Shoot();
    if (!target.IsLive()) {
        engine::Log::Info("nothing to hit");
        return;
    }
    Damage(target.damagable.Get(), damage);
}

void AK47Weapon::FireWeapon() {
    if (currentTimeToShootAgain > 0) return;
    currentTimeToShootAgain = timeToShootAgain;
    if (!HasBullets()) {
        PlaySound(outOfBullet);
        return;
    }
    Shoot();
    if (!lastEnemyHit.collider.Get()) {
        engine::Log::Info("nothing to hit");
        return;
    }
    Damage(DamagableOf(lastEnemyHit), kScanDamage);
}

engine::Task AK47Weapon::StartWeapon() {
    weaponData.cancellationSource.CreateCancellationSource();
    while (weaponData.cancellationSource.IsTokenWorking()) {
        currentTimeToShootAgain -= engine::Time::deltaTime();
        ScanStep(lastEnemyHit);
        co_await engine::Yield(weaponData.cancellationSource);
    }
}

void AK47Weapon::StopWeapon() { weaponData.cancellationSource.Destroy(); }

void AK47Weapon::OnValidate() {
    if (!playerData) engine::Log::Warning("AK47Weapon on \"" + gameObject().name() + "\": playerData is not set, so it has no bullets");
}

void AK47Weapon::OnDestroy() { weaponData.cancellationSource.Destroy(); }

void AK47Weapon::HashState(engine::StateHasher& h) const {
    h.Add(allowToShoot);
    h.Add(currentTimeToShootAgain);
}

void AK47Weapon::Describe(engine::Fields& f) {
    WeaponBase::Describe(f);
    f.Field("timeToShootAgain", timeToShootAgain);
    f.Field("damage", damage);
}

}  // namespace DefaultNamespace

#endif
