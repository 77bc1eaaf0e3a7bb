#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// Carries an object from a start point to an end point along a curve bent toward a middle point,
// in timeToReachEndPoint seconds, each time it is activated.
class AirCurveObject : public engine::Behaviour {
    PB_COMPONENT(AirCurveObject)
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> middlePoint;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::Transform> targetToMove;
    float timeToReachEndPoint = 0;  // 0 or less: at the end point in the first frame

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool activateTrajectory() const { return activateTrajectory_; }

private:
    bool activateTrajectory_ = false;
    float currentTimeToReachEndPoint_ = 0;
};
