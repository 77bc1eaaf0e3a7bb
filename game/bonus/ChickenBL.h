#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/render/ParticleSystem.h"

namespace BonusLevel {

class ChickensPointsBL;
class PlayerBL;

// A chicken of the chase. It bolts when the farmer comes within 2 m and keeps fleeing until he is
// 4 m off, steering along its facing toward a point away from him; it can be grabbed, and once in
// the coop it sits in its nest for good.
class ChickenBL : public engine::Behaviour {
    PB_COMPONENT(ChickenBL)
public:
    engine::Ref<engine::AudioSource> audioSource;  // the squawk when grabbed
    engine::Ref<engine::ParticleSystem> particleSystem;
    float velocity = 3;
    float rotVelocity = 2;
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivate;  // the visible parts

    static constexpr float kArrivalDistance = 0.7f;
    static constexpr float kFleeStart = 2, kFleeKeep = 4;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Grab();
    void SetPosition(const engine::Vector3& position);

    bool isRunning() const { return isRunning_; }
    bool playerIsNear() const { return playerIsNear_; }
    bool isDelivered() const { return blockChicken; }
    bool isGrabbed() const { return grabbed_; }
    engine::Transform* pointToFollow() const { return pointToFollow_.Get(); }

private:
    engine::Routine RunRoutine();
    void SetRunning(bool running);

    engine::Ref<PlayerBL> playerBL;
    engine::Ref<ChickensPointsBL> chickensPointsBL;
    engine::Ref<engine::Animator> animator;
    bool isRunning_ = false;
    bool playerIsNear_ = false;
    bool blockChicken = false;
    bool grabbed_ = false;
    engine::Ref<engine::Transform> pointToFollow_;
};

}  // namespace BonusLevel
