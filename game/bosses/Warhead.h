#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Rigidbody.h"

namespace DefaultNamespace {

// The final boss's bazooka warhead: it flies straight along its right vector and blows up at its
// first contact with anything but a detection sphere, its own boss or the level's limits, hurting
// the player within its radius. One that hits nothing is removed after kLifetime seconds.
class Warhead : public engine::Behaviour {
    PB_COMPONENT(Warhead)
public:
    static constexpr float kImpulse = 10;
    static constexpr float kLifetime = 10;

    engine::TemplateRef explosionParticles;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The grenade's argument list; the force has no effect on a warhead.
    void ThrowGrenade(engine::Vector3 direction, float force, float damageToTake, std::string tagToHit,
                      float rangeOfImpact, engine::Ref<engine::GameObject> causer);

    bool exploded() const { return exploded_; }

private:
    void Explode();
    void Expire();
    void PlayExplosionSound();

    engine::Ref<engine::Rigidbody> rigidbody_;
    std::string tagToHit_;
    float damageToTake_ = 0;
    float rangeOfImpact_ = 0;
    engine::Ref<engine::GameObject> causer_;
    engine::Ref<engine::AudioSource> audioSource_;
    bool exploded_ = false;
};

}  // namespace DefaultNamespace
