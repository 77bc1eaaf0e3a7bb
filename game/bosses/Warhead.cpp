/*
 * Launches a projectile once and lets physics carry it until a trigger contact or a timeout ends
 * it. ThrowGrenade must come first, as it stores the tag, damage and radius that Explode reads.
 * The flag exploded_ makes the blast happen once at most.
 */
#include "game/bosses/Warhead.h"

#include <utility>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "game/bosses/BossFinalLevel.h"
#include "game/combat/ExplosionTargets.h"
#include "game/enemies/DetectionTrigger.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Warhead)

void Warhead::Describe(engine::Fields& f) { f.Field("explosionParticles", explosionParticles); }

void Warhead::Awake() {
    rigidbody_ = GetComponent<engine::Rigidbody>();
    audioSource_ = GetComponent<engine::AudioSource>();
}

void Warhead::ThrowGrenade(engine::Vector3 direction, float /*force*/, float damageToTake, std::string tagToHit,
                           float rangeOfImpact, engine::Ref<engine::GameObject> causer) {
    // A vector close to zero gives no direction to turn to, so the warhead then keeps the rotation
    // it was created with.
    if (glm::length(direction) > engine::Vec3::MinNormalizeLength)
        transform().SetRotation(engine::Rotation::FromToRotation(engine::Vec3::Right, direction));
    // Must follow the turn above, since the push goes along the right axis that was just aligned
    // with the target.
    if (auto* body = rigidbody_.Get())
        body->AddForce(engine::Vec3::Normalized(transform().right()) * kImpulse, engine::ForceMode::Impulse);
    tagToHit_ = std::move(tagToHit);
    causer_ = causer;
    damageToTake_ = damageToTake;
    rangeOfImpact_ = rangeOfImpact;
    // The lifetime runs from the throw, not from creation.
    Invoke(&Warhead::Expire, kLifetime);
}

void Warhead::OnTriggerEnter(engine::Collider& other) {
    // Several colliders can be touched before the object is really removed; only the first one
    // counts.
    if (exploded_) return;
    engine::GameObject& o = other.gameObject();
    if (o.GetComponent<Enemies::DetectionTrigger>() || o.GetComponent<BossFinalLevel>()) return;
    const std::string& name = o.name();
    // The limits are recognised by object name, so renaming one in the scene makes warheads burst
    // on it.
    if (name == "Lim_Fondo" || name == "Lim_Frontal" || name == "Final") return;
    Explode();
}

void Warhead::PlayExplosionSound() {
    auto* source = audioSource_.Get();
    if (!source || !source->clip()) return;
    // The warhead is destroyed in the same call, which would cut off its own source, so the clip
    // plays on a separate object that lives as long as the clip.
    engine::GameObject* soundObject = world().CreateGameObject("New Source");
    auto* played = soundObject->AddComponent<engine::AudioSource>();
    played->SetClip(source->clip());
    played->Play();
    world().Destroy(soundObject, source->clip()->length());
}

void Warhead::Explode() {
    exploded_ = true;
    PlayExplosionSound();
    for (const auto& found : ExplosionTargets::InRange(transform().position(), rangeOfImpact_,
                                                       engine::LayerMask::Everything())) {
        engine::Collider* collider = found.Get();
        // The search covers all layers and the tag narrows it down. Damage is the full amount
        // anywhere in the radius, with no falloff by distance.
        if (!collider || !collider->gameObject().CompareTag(tagToHit_)) continue;
        if (auto* player = ExplosionTargets::PlayerAt(*collider)) player->TakeDamage(damageToTake_, causer_);
    }
    if (explosionParticles)
        engine::Instantiate(world(), explosionParticles, transform().position(), transform().rotation());
    world().Destroy(&gameObject());
}

void Warhead::Expire() {
    if (!exploded_) world().Destroy(&gameObject());
}

}  // namespace DefaultNamespace
