#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// A figure (the market vendor) that walks to its first waypoint and its second, rests longer at
// the second, and walks back, for ever. Only the first two waypoints are used.
class ObjectMovement : public engine::Behaviour {
    PB_COMPONENT(ObjectMovement)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float movementSpeed = 2;
    float rotationSpeed = 5;
    float idleTime = 2;
    float returnTime = 2;
    engine::Ref<engine::Animator> animator;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;

    int currentWaypointIndex() const { return currentWaypointIndex_; }

private:
    engine::Routine Recorrer();
    engine::Routine Viajar(int index);
    void SetWalk(bool walk);

    int currentWaypointIndex_ = 0;
};
