#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

// A target (the piñata, the toy-gun board) that breaks after a number of candy hits and leaves its
// prize behind. Hits during the second it takes to break still count, and can leave more prizes.
class CandyCollision : public engine::Behaviour {
    PB_COMPONENT(CandyCollision)
public:
    static constexpr float kBreakSeconds = 1.0f;

    std::shared_ptr<engine::AudioClip> soundEffect;
    engine::Ref<engine::ParticleSystem> particleEffect;
    int collisionsToDestroy = 3;
    engine::TemplateRef btcItemTemplate;

    int currentCollisions() const { return currentCollisions_; }

    void Describe(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int currentCollisions_ = 0;
};

