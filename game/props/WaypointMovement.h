#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// Walks its waypoints once, at its own height, pausing stopTime seconds at each and playing the
// animator state "Anim_<index>" there (the forklift's forks); stops for good after the last.
class WaypointMovement : public engine::Behaviour {
    PB_COMPONENT(WaypointMovement)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float speed = 5;
    float stopTime = 1.5f;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;

    int currentWaypointIndex() const { return currentWaypointIndex_; }
    bool isMoving() const { return isMoving_; }

private:
    engine::Routine Pausa();

    int currentWaypointIndex_ = 0;
    bool isMoving_ = true;
    engine::Ref<engine::Animator> animator_;
};
