/*
 * Throws volleys of grenades in two stages. The shared StrikeAtRange loop receives isAttacking and
 * a callback that starts the throw animation; that animation's events then release the volley and
 * clear the flag. The end of a pursuit clears it as well, so a throw cut short does not stay
 * marked as running.
 */
#include "game/bosses/BossLevel3.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "game/combat/GrenadeWeapon.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossLevel3)

void BossLevel3::Describe(engine::Fields& f) {
    BossBase::Describe(f);
    f.Field("grenadeWeapon", grenadeWeapon);
    f.Field("grenadePivot", grenadePivot);
    f.Field("animator", animator);
    f.Field("throwForce", throwForce);
    f.Field("damageToHit", damageToHit);
    f.Field("radiusOfImpact", radiusOfImpact);
    f.Field("randomGranadesToThrow", randomGranadesToThrow);
    f.Method("ThrowGrenade_CalledFromAnimation", &BossLevel3::ThrowGrenade_CalledFromAnimation);
    f.Method("ThrowGrenade_End", &BossLevel3::ThrowGrenade_End);
}

void BossLevel3::OnValidate() {
    BossBase::OnValidate();
    // This only reports; the two values are left as they were entered.
    if (randomGranadesToThrow.x > randomGranadesToThrow.y)
        engine::Log::Error("BossLevel3 on \"" + gameObject().name() +
                           "\": field \"randomGranadesToThrow\" has x above y; a volley is drawn between them either way");
}

void BossLevel3::ThrowGrenade_CalledFromAnimation() {
    if (auto* source = audioSource.Get()) {
        source->SetClip(shootSFX);
        source->Play();
    }
    float n = engine::Random::Range(randomGranadesToThrow.x, randomGranadesToThrow.y);
    // Without a grenade or a hand to throw it from there is nothing to release.
    if (!grenadeWeapon || !grenadePivot) return;
    engine::Ref<engine::GameObject> self(&gameObject());
    // The count is a fraction drawn from the bounds, and the loop rounds it up: a draw of 2.4
    // passes at 2.4, 1.4 and 0.4 and throws three grenades, while a draw of exactly 2 throws two.
    // With both bounds at 0 nothing is thrown.
    while (n > 0) {
        engine::GameObject* copy =
            engine::Instantiate(world(), grenadeWeapon, grenadePivot->position(), engine::Rotation::Identity());
        float a = engine::Random::Range(-kSpreadDegrees, kSpreadDegrees);
        // Turning about the vertical axis fans the volley out sideways, up to 15 degrees to either
        // side, and leaves the height of the aim unchanged. Each grenade draws its own angle.
        engine::Vector3 direction = engine::Rotation::AngleAxis(a, engine::Vec3::Up) * transform().forward();
        if (copy)
            if (auto* grenade = copy->GetComponent<GrenadeWeapon>())
                grenade->ThrowGrenade(direction, throwForce, damageToHit, "Player", radiusOfImpact, self);
        isThrowingGrenades = true;
        n -= 1;
    }
}

void BossLevel3::ThrowGrenade_End() { isAttacking = false; }

void BossLevel3::DetectionTrigger_OnTargetEnter(engine::Transform* target) { BossEnter(target); }

void BossLevel3::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) {
    if (!BossMayLeave()) return;
    // The attack is cancelled before the flag and pose are reset, and all of it waits on
    // BossMayLeave: if that refuses, the throw in progress goes on untouched.
    attackCancellationSource.Destroy();
    isAttacking = false;
    if (auto* a = anim.Get()) a->SetBool("IsShooting", false);
    BossEndPursuit();
}

engine::Task BossLevel3::AttackAsync(engine::Transform* target) {
    // The callback looks the animator up at each strike, so one destroyed in the meantime is
    // skipped rather than used through an old pointer.
    return StrikeAtRange(target, isAttacking, kNewAttackRange, [this] {
        if (auto* thrower = animator.Get()) thrower->Play("Gordo_Lanzar");
    });
}

engine::Task BossLevel3::Health_OnDeath() {
    BossDeathCommon();
    if (auto* a = anim.Get()) a->Play("Death");
    // Taken before the base death step, which may destroy this object; StopCountingDamage runs
    // only if it is still there.
    engine::Ref<BossLevel3> self(this);
    Enemy::Health_OnDeath().Forget();
    if (!self) co_return;
    StopCountingDamage();
}

}  // namespace DefaultNamespace
