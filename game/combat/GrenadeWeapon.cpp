/*
 * Launches a grenade and sets it off. Awake finds the body and the sound source; ThrowGrenade
 * pushes the body, stores the damage settings and schedules ExplodeAndDamage, which plays the
 * sound, hurts matching colliders, frees the effect and destroys the object. Awake has to run
 * before ThrowGrenade, or there is no body to push.
 */
#include "game/combat/GrenadeWeapon.h"

#include <utility>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/ExplosionTargets.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(GrenadeWeapon)

void GrenadeWeapon::Describe(engine::Fields& f) {
    f.Field("explosionParticles", explosionParticles);
    f.Method("ExplodeAndDamage", &GrenadeWeapon::ExplodeAndDamage);
}

void GrenadeWeapon::Awake() {
    rigidbody_ = GetComponent<engine::Rigidbody>();
    audioSource_ = GetComponent<engine::AudioSource>();
}

void GrenadeWeapon::ThrowGrenade(engine::Vector3 direction, float force, float damageToTake, std::string tagToHit,
                                 float rangeOfImpact, engine::Ref<engine::GameObject> causer) {
    if (auto* body = rigidbody_.Get()) body->AddForce(direction * force, engine::ForceMode::Impulse);
    tagToHit_ = std::move(tagToHit);
    damageToTake_ = damageToTake;
    causer_ = causer;
    rangeOfImpact_ = rangeOfImpact;
    Invoke(&GrenadeWeapon::ExplodeAndDamage, kFuseSeconds);
}

void GrenadeWeapon::PlayExplosionSound() {
    auto* source = audioSource_.Get();
    // A grenade authored without its sound still goes off.
    if (!source || !source->clip()) return;
    engine::World& w = world();
    // The sound gets an object of its own, removed after the clip's length, because the grenade is
    // destroyed in the same call and its own source goes with it.
    engine::GameObject* soundObject = w.CreateGameObject("New Source");
    auto* played = soundObject->AddComponent<engine::AudioSource>();
    played->SetClip(source->clip());
    played->Play();
    w.Destroy(soundObject, source->clip()->length());
}

void GrenadeWeapon::ExplodeAndDamage() {
    if (gameObject().isDestroying()) return;  // on its way out: it has already gone off
    PlayExplosionSound();

    for (const auto& found : ExplosionTargets::InRange(transform().position(), rangeOfImpact_,
                                                       engine::LayerMask::Everything())) {
        engine::Collider* collider = found.Get();
        // An empty reference here belongs to a collider destroyed since the sweep, for instance by
        // an earlier hit in this loop.
        if (!collider || !collider->gameObject().CompareTag(tagToHit_)) continue;
        // Every matching collider is a hit of its own: a fighter with two tagged colliders takes two.
        if (auto* player = ExplosionTargets::PlayerAt(*collider)) player->TakeDamage(damageToTake_, causer_);
        // The player's damage may have torn the collider down, so the weak reference is read again
        // before the raw pointer is used.
        if (found.Get() == nullptr) continue;
        if (auto* enemy = ExplosionTargets::EnemyAt(*collider)) enemy->TakeDamage(damageToTake_, causer_);
    }

    if (auto* effect = explosionParticles.Get()) {
        effect->gameObject().SetActive(true);
        effect->transform().SetParent(nullptr);
    }
    world().Destroy(&gameObject());
}

}  // namespace DefaultNamespace

