#pragma once

#include "game/combat/Pickable.h"

// Heals the scene's story character, up to its maximum.
class HealthPickup : public Pickable {
    PB_COMPONENT(HealthPickup)
public:
    float healthToBeGiven = 10;  // at least 1

    void Describe(engine::Fields& f) override;
    void OnValidate() override;

protected:
    void PickUp() override;
};
