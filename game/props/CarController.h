#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// A runaway car: once the player is within spawnDistance it starts its engine and drives at the
// player (in its own axes), stops within stopDistance and starts again; it is gone once farther
// than destroyDistance. Standing by the car, the player sees it creep on a frame at a time.
class CarController : public engine::Behaviour {
    PB_COMPONENT(CarController)
public:
    engine::Ref<engine::Transform> player;
    float spawnDistance = 10;
    float approachSpeed = 5;
    float stopDistance = 2;
    float waitTime = 2;
    float acceleration = 10;  // authored, never read
    float destroyDistance = 30;
    float carLife = 100;  // authored, never read

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;
    void ResumeApproach();

    bool isApproaching() const { return isApproaching_; }
    bool isWaiting() const { return isWaiting_; }

private:
    bool isApproaching_ = false;
    bool isWaiting_ = false;
    engine::Ref<engine::AudioSource> carAudioSource_;
};
