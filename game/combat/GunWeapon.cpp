#include "game/combat/GunWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/combat/IDamagable.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(GunWeapon)

namespace {
// The scan path hits for a fixed amount, whatever the gun's own damage.
constexpr float kScanDamage = 15;
}  // namespace

void GunWeapon::FireWeapon2(TargetData target) {
    if (!allowToShoot) return;
    allowToShoot = false;
    Invoke(&GunWeapon::AllowShoot, timeToShootAgain);
    if (!HasBullets()) {
        // The empty click repeats at the rate of fire while fire is held.
        currentTimeToShootAgain = timeToShootAgain;
        PlaySound(outOfBullet);
        return;
    }
    Shoot();
    // A target destroyed since the sweep chose it is a miss, not a call into a dead object.
    if (!target.IsLive()) {
        Missed();
        return;
    }
    Damage(target.damagable.Get(), damage);
}

void GunWeapon::FireWeapon() {
    if (currentTimeToShootAgain > 0) return;
    currentTimeToShootAgain = timeToShootAgain;
    if (!HasBullets()) {
        PlaySound(outOfBullet);
        return;
    }
    Shoot();
    if (!lastEnemyHit.collider.Get()) {
        Missed();
        return;
    }
    Damage(DamagableOf(lastEnemyHit), kScanDamage);
}

engine::Task GunWeapon::StartWeapon() {
    weaponData.cancellationSource.CreateCancellationSource();
    while (weaponData.cancellationSource.IsTokenWorking()) {
        currentTimeToShootAgain -= engine::Time::deltaTime();
        ScanStep(lastEnemyHit);
        co_await engine::Yield(weaponData.cancellationSource);
    }
}

void GunWeapon::StopWeapon() { weaponData.cancellationSource.Destroy(); }

void GunWeapon::OnValidate() {
    if (!playerData)
        engine::Log::Warning(std::string(Type().name) + " on \"" + gameObject().name() +
                             "\": playerData is not set, so it has no bullets");
}

void GunWeapon::OnDestroy() { weaponData.cancellationSource.Destroy(); }

void GunWeapon::HashState(engine::StateHasher& h) const {
    h.Add(allowToShoot);
    h.Add(currentTimeToShootAgain);
}

void GunWeapon::Describe(engine::Fields& f) {
    WeaponBase::Describe(f);
    f.Field("timeToShootAgain", timeToShootAgain);
    f.Field("damage", damage);
}

}  // namespace DefaultNamespace
