#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ChickensPuzzle;

// A chicken of the herding puzzle: when the character comes near it runs off to another pen,
// chosen by the puzzle, and again on arrival while the character is still near.
class Chicken : public engine::Behaviour {
    PB_COMPONENT(Chicken)
public:
    engine::Ref<engine::AudioSource> audioSource;  // at every start of a run

    static constexpr float kSpeed = 3;
    static constexpr float kArrivalDistance = 0.7f;
    static constexpr float kFleeDistance = 2;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void InstallPuzzle(ChickensPuzzle* puzzle, engine::Transform* lastPoint, engine::Transform* player);

    bool isRunning() const { return isRunning_; }
    engine::Transform* lastPoint() const { return lastPoint_.Get(); }

private:
    engine::Routine RunRoutine();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> lastPoint_;
    engine::Ref<ChickensPuzzle> chickensPuzzle;
    bool isRunning_ = false;
    bool playerIsNear = false;
};
