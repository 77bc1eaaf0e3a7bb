#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

// Something the character collects by walking into it. The effect and the sound are detached
// before PickUp destroys the pickup, so they can finish on their own.
class Pickable : public engine::Behaviour {
public:
    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    const std::string& TagToDetect() const { return tagToDetect; }
    void SetTagToDetect(std::string tag) { tagToDetect = std::move(tag); }
    void SetParticles(engine::ParticleSystem* effect) {
        particleSystem = effect;
        hasParticles = effect != nullptr;
    }

protected:
    virtual void PickUp() = 0;

private:
    std::string tagToDetect = "Player";
    bool hasParticles = false;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::AudioSource> _audioSource;
};
