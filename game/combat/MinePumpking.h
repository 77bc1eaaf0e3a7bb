#pragma once

#include "game/combat/LandMine.h"

#include "engine/core/ComponentType.h"

// The pumpkin land mine of the Halloween level. It is no Mine: the player's roll dodges its blast.
class MinePumpking : public LandMine {
    PB_COMPONENT(MinePumpking)
public:
    static constexpr const char* kArmingState = "Mine_ReadyHalloween";
    static constexpr const char* kExplosionState = "PunkpingExplote";

    void Describe(engine::Fields& f) override;
    void PunkpingExplote();

protected:
    const char* ArmingState() const override { return kArmingState; }
    void ScheduleExplosion(float delay) override { Invoke(&MinePumpking::PunkpingExplote, delay); }
};

