#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace DefaultNamespace {

// A thrown grenade: it flies on its rigid body and, 2 s after the throw, hurts every collider of
// one tag within its radius, leaves its explosion effect behind and removes itself.
class GrenadeWeapon : public engine::Behaviour {
    PB_COMPONENT(GrenadeWeapon)
public:
    static constexpr float kFuseSeconds = 2.0f;

    // An inactive child effect; the explosion activates it and lets it go, so it outlives the grenade.
    engine::Ref<engine::ParticleSystem> explosionParticles;

    void Describe(engine::Fields& f) override;
    void Awake() override;

    // Called on a fresh copy of the grenade template: the throw and what the explosion will do.
    void ThrowGrenade(engine::Vector3 direction, float force, float damageToTake, std::string tagToHit,
                      float rangeOfImpact, engine::Ref<engine::GameObject> causer);
    void ExplodeAndDamage();

    const std::string& tagToHit() const { return tagToHit_; }
    float damageToTake() const { return damageToTake_; }
    float rangeOfImpact() const { return rangeOfImpact_; }
    const engine::Ref<engine::GameObject>& causer() const { return causer_; }

private:
    void PlayExplosionSound();

    engine::Ref<engine::Rigidbody> rigidbody_;
    std::string tagToHit_;
    float damageToTake_ = 0;
    float rangeOfImpact_ = 0;
    // The thrower, who may be gone by the time the grenade goes off.
    engine::Ref<engine::GameObject> causer_;
    engine::Ref<engine::AudioSource> audioSource_;  // its clip is the explosion sound
};

}  // namespace DefaultNamespace

