/*
 * Throws grenades through a handshake between the shared strike loop and the throw animation.
 * StrikeAtRange sets isAttacking and starts the clip; one animation event releases the grenade and
 * a later one clears the flag, which lets the next countdown run. Entering and leaving detection
 * go straight to the base pursuit methods.
 */
#include "game/enemies/EnemyGrenade.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/routines/Wait.h"
#include "game/combat/GrenadeWeapon.h"

namespace Enemies {

PB_REGISTER_COMPONENT(EnemyGrenade)

void EnemyGrenade::Describe(engine::Fields& f) {
    Enemy::Describe(f);
    f.Field("grenadeWeapon", grenadeWeapon);
    f.Field("grenadePivot", grenadePivot);
    f.Field("animator", animator);
    f.Field("throwForce", throwForce);
    f.Field("damageToHit", damageToHit);
    f.Field("radiusOfImpact", radiusOfImpact);
    f.Method("ThrowGrenade_CalledFromAnimation", &EnemyGrenade::ThrowGrenade_CalledFromAnimation);
    f.Method("ThrowGrenade_End", &EnemyGrenade::ThrowGrenade_End);
    f.Method("AttackKick", &EnemyGrenade::AttackKick);
}

void EnemyGrenade::Update() {
    if (animator && agent) animator->SetFloat("Speed", glm::length(agent->velocity()));
}

void EnemyGrenade::ThrowGrenade_CalledFromAnimation() {
    if (auto* source = audioSource.Get()) {
        source->SetClip(shootSFX);
        source->Play();
    }
    // Without a grenade or a hand to throw it from there is nothing to release.
    if (!grenadeWeapon || !grenadePivot) return;
    engine::GameObject* grenade =
        engine::Instantiate(world(), grenadeWeapon, grenadePivot->position(), engine::Rotation::Identity());
    if (grenade)
        if (auto* weapon = grenade->GetComponent<DefaultNamespace::GrenadeWeapon>())
            weapon->ThrowGrenade(transform().forward(), throwForce, damageToHit, "Player", radiusOfImpact,
                                 engine::Ref<engine::GameObject>(&gameObject()));
    isThrowingGrenades = true;
}

// Until this event arrives the countdown in StrikeAtRange stands still, so a throw clip without it
// would stop further throws for as long as the target stays in range.
void EnemyGrenade::ThrowGrenade_End() { isAttacking = false; }

void EnemyGrenade::DetectionTrigger_OnTargetEnter(engine::Transform* target) { StartPursuit(target); }

void EnemyGrenade::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) { EndPursuit(isAttacking); }

engine::Task EnemyGrenade::AttackAsync(engine::Transform* target) {
    return StrikeAtRange(target, isAttacking, kNewAttackRange, [this] {
        // Only the clip starts here; the grenade appears at the clip's own event.
        if (animator) animator->Play("Gordo_Lanzar");
    });
}

engine::Task EnemyGrenade::Health_OnDeath() {
    // The base sequence is started but not awaited, so the death pose does not wait out its
    // seconds of pause and sinking.
    Enemy::Health_OnDeath().Forget();
    if (auto* body = animator.Get()) body->Play("Death");
    co_return;
}

}  // namespace Enemies
