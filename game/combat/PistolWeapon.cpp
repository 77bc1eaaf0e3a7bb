// Waits for physics, audio, particles, the animator, the damage contract and the player data, which are being written alongside.
#if __has_include("engine/physics/PhysicsWorld.h") && __has_include("game/combat/IDamagable.h") && \
    __has_include("game/core/TaskCancellationSource.h") && __has_include("game/player/PlayerData.h") && \
    __has_include("engine/animation/Animator.h") && __has_include("engine/audio/AudioSource.h") && \
    __has_include("engine/render/ParticleSystem.h") && __has_include("engine/render/Sprite.h")

#include "game/combat/PistolWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/combat/IDamagable.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(PistolWeapon)

namespace {
// The scan path hits for a fixed amount, whatever the rifle's own damage.
constexpr float kScanDamage = 15;
}  // namespace

void PistolWeapon::Shoot() {
    PlaySound(shootSFX);
    PlayState("BK_Pistol_Fire", 1);
    SpendBullet();
    PlayShootParticles();
}

void PistolWeapon::FireWeapon2(TargetData target) {
    if (!allowToShoot) return;
    allowToShoot = false;
    Invoke(&PistolWeapon::AllowShoot, timeToShootAgain);
    if (!HasBullets()) {
        // The empty click repeats at the rate of fire while fire is held.
        currentTimeToShootAgain = timeToShootAgain;
        PlaySound(outOfBullet);
        return;
    }
    Shoot();
    if (!target.IsLive()) return;  // the pistol misses quietly
    Damage(target.damagable.Get(), damage);
}

void PistolWeapon::FireWeapon() {
    if (currentTimeToShootAgain > 0) return;
    currentTimeToShootAgain = timeToShootAgain;
    if (!HasBullets()) {
        PlaySound(outOfBullet);
        return;
    }
    Shoot();
    if (!lastEnemyHit.collider.Get()) return;
    Damage(DamagableOf(lastEnemyHit), kScanDamage);
}

engine::Task PistolWeapon::StartWeapon() {
    weaponData.cancellationSource.CreateCancellationSource();
    while (weaponData.cancellationSource.IsTokenWorking()) {
        currentTimeToShootAgain -= engine::Time::deltaTime();
        ScanStep(lastEnemyHit);
        co_await engine::Yield(weaponData.cancellationSource);
    }
}

void PistolWeapon::StopWeapon() { weaponData.cancellationSource.Destroy(); }

void PistolWeapon::OnValidate() {
    if (!playerData) engine::Log::Warning("PistolWeapon on \"" + gameObject().name() + "\": playerData is not set, so it has no bullets");
}

void PistolWeapon::OnDestroy() { weaponData.cancellationSource.Destroy(); }

void PistolWeapon::HashState(engine::StateHasher& h) const {
    h.Add(allowToShoot);
    h.Add(currentTimeToShootAgain);
}

void PistolWeapon::Describe(engine::Fields& f) {
    WeaponBase::Describe(f);
    f.Field("timeToShootAgain", timeToShootAgain);
    f.Field("damage", damage);
}

}  // namespace DefaultNamespace

#endif
