/*
 * Gives the weapons their common parts: the scan step that moves the highlight, the bullet count,
 * the shot's effects and the handing over of damage. Derived classes decide when to scan and fire.
 * An unset sound source, particle system or animator just skips its effect.
 */
#include "game/combat/WeaponBase.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "game/combat/IDamagable.h"
#include "game/player/TargetSelection.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(WeaponBase)

engine::RaycastHit WeaponBase::GetNearestColliderRay(const ColliderRay& colliderRay) const {
    return TargetSelection::NearestHit(colliderRay);
}

// The caller keeps lastEnemyHit from one pass to the next, as it is both input and output. Moving
// from A to B selects B, then unselects A; staying on A calls neither; losing A to a miss only
// unselects it.
void WeaponBase::ScanStep(engine::RaycastHit& lastEnemyHit) {
    engine::RaycastHit hit = GetNearestColliderRay(weaponData.colliderRay);
    engine::Collider* now = hit.collider.Get();
    engine::Collider* before = lastEnemyHit.collider.Get();
    if (now && now != before)
        if (auto* s = now->gameObject().GetComponent<ISelectable>()) s->OnSelect();
    if (before && before != now)
        if (auto* s = before->gameObject().GetComponent<ISelectable>()) s->OnUnSelect();
    lastEnemyHit = hit;
}

// A weapon without player data counts as empty.
bool WeaponBase::HasBullets() const { return playerData && playerData->currentBullets > 0; }

// The count is not held at zero here, so check HasBullets first.
void WeaponBase::SpendBullet() {
    if (playerData) playerData->currentBullets -= 1;
}

void WeaponBase::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetClip(clip);
        source->Play();
    }
}

void WeaponBase::PlayShootParticles() {
    if (engine::ParticleSystem* p = shootParticles.Get()) p->Play();
}

void WeaponBase::PlayState(std::string_view state, int layer) {
    if (engine::Animator* a = anim.Get()) a->Play(state, layer);
}

void WeaponBase::Damage(IDamagable* victim, float damage) {
    // The cause passed on is the weapon's own object, not the character holding it.
    if (victim) victim->TakeDamage(damage, &gameObject());
}

IDamagable* WeaponBase::DamagableOf(const engine::RaycastHit& hit) {
    engine::Collider* c = hit.collider.Get();
    // Only the object carrying the collider is searched, not its parents.
    return c ? c->gameObject().GetComponent<IDamagable>() : nullptr;
}

void WeaponBase::Describe(engine::Fields& f) {
    f.Field("weaponType", weaponType);
    f.Field("weaponSprite", weaponSprite);
    f.Field("attackPoint", attackPoint);
    f.Field("shootSFX", shootSFX);
    f.Field("outOfBullet", outOfBullet);
    f.Field("playerData", playerData);
    f.Field("shootParticles", shootParticles);
    f.Field("anim", anim);
    f.Field("allowToAttack", allowToAttack);
    f.Field("audioSource", audioSource);
    f.Field("weaponData", weaponData);
}

}  // namespace DefaultNamespace
