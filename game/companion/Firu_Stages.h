#pragma once

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

// A decorative dog: it idles with one of its clips, then walks in a straight line to the next of
// its points, round and round. It knows nothing of the character or of the companion dog.
class Firu_Stages : public engine::Behaviour {
    PB_COMPONENT(Firu_Stages)
public:
    std::vector<engine::Ref<engine::Transform>> movePoints;  // walked to in order, cyclically
    float timeBetweenMoves = 3;
    float moveSpeed = 2;  // units per second, above 0
    std::vector<engine::Ref<engine::Animation>> idleAnimations;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;

    int currentMovePointIndex() const { return currentMovePointIndex_; }
    bool isMoving() const { return isMoving_; }

private:
    engine::Routine StagesRoutine();
    engine::Routine MoveTo(engine::Vector3 targetPosition);

    int currentMovePointIndex_ = 0;
    bool isMoving_ = false;
};
