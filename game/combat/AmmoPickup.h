#pragma once

#include "game/combat/Pickable.h"

#include <memory>

#include "game/player/PlayerData.h"

// Adds ammunition to the level's player data, with no upper limit.
class AmmoPickup : public Pickable {
    PB_COMPONENT(AmmoPickup)
public:
    std::shared_ptr<DefaultNamespace::PlayerData> playerData;
    int ammoToGive = 10;

    void Describe(engine::Fields& f) override;

protected:
    void PickUp() override;
};
