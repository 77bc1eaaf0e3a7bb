#pragma once

#include "game/combat/LandMine.h"

#include "engine/core/ComponentType.h"

// The land mine of the story levels; the player controller lets its hit through a roll.
class Mine : public LandMine {
    PB_COMPONENT(Mine)
public:
    static constexpr const char* kArmingState = "at_mine_LODO";
    static constexpr const char* kExplosionState = "explote";

    void Describe(engine::Fields& f) override;
    void Explode();

protected:
    const char* ArmingState() const override { return kArmingState; }
    void ScheduleExplosion(float delay) override { Invoke(&Mine::Explode, delay); }
};

