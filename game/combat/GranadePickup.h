#pragma once

#include "game/combat/Pickable.h"

#include <memory>

#include "game/player/PlayerData.h"

// Adds grenades to the level's player data, with no upper limit.
class GranadePickup : public Pickable {
    PB_COMPONENT(GranadePickup)
public:
    std::shared_ptr<DefaultNamespace::PlayerData> playerData;
    int granadesToGive = 1;

    void Describe(engine::Fields& f) override;

protected:
    void PickUp() override;
};
