#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routines/Routine.h"

// A one-shot trap: the player walking into its volume switches on the sphere collider of another
// object for a while with a sound, and plays an animation on that object some time after.
class AreaEffect : public engine::Behaviour {
    PB_COMPONENT(AreaEffect)
public:
    engine::Ref<engine::GameObject> targetObject;
    float colliderActiveTime = 5;
    std::shared_ptr<engine::AudioClip> activationSound;
    std::string animationName;
    float animationDelay = 2;

    bool hasTriggered() const { return hasTriggered_; }
    engine::SphereCollider* sphereCollider() const { return sphereCollider_.Get(); }
    engine::AudioSource* audioSource() const { return audioSource_.Get(); }

    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Fire();

    engine::Ref<engine::SphereCollider> sphereCollider_;
    engine::Ref<engine::AudioSource> audioSource_;
    engine::Ref<engine::Animator> animator_;
    bool hasTriggered_ = false;
};

