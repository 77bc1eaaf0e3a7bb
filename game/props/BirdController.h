#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// A bird (a pigeon, a bat) that sits until the player comes within detectionRadius, then flies
// along its waypoints while the player stays near, and is gone after the last one.
class BirdController : public engine::Behaviour {
    PB_COMPONENT(BirdController)
public:
    float detectionRadius = 5;
    float moveSpeed = 3;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    std::shared_ptr<engine::AudioClip> flySound;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;

    int currentWaypointIndex() const { return currentWaypointIndex_; }

private:
    void Volar();
    void Trigger(const char* name);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::AudioSource> audioSource_;
    engine::Ref<engine::Transform> player_;
    int currentWaypointIndex_ = 0;
};
