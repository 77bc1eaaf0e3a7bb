#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/Collider.h"

// Counts the player's colliders inside a flame's trigger volume; the flame-thrower reads the count.
// Exits come also for colliders switched off or removed inside, so the count stays true.
class FlameColliderDetector : public engine::Behaviour {
    PB_COMPONENT(FlameColliderDetector)
public:
    int hittingCount = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

