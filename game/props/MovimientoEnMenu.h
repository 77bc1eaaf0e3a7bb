#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

// The menu figure pacing between two points, waiting waitTime at each end (twice that at the
// start: the first switch picks the start point again).
class MovimientoEnMenu : public engine::Behaviour {
    PB_COMPONENT(MovimientoEnMenu)
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    float movementSpeed = 2;
    float waitTime = 2;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;

    const engine::Vector3& currentTarget() const { return currentTarget_; }

private:
    engine::Vector3 currentTarget_{0, 0, 0};
    bool isMovingToEndPoint_ = true;
    float timer_ = 0;
    bool ready_ = false;
};
