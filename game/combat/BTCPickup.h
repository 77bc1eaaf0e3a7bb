#pragma once

#include "game/combat/Pickable.h"

#include <memory>

#include "game/combat/BtcEventAsset.h"

// A coin: raises the shared coin event that the level's counter listens to.
class BTCPickup : public Pickable {
    PB_COMPONENT(BTCPickup)
public:
    std::shared_ptr<DefaultNamespace::BtcEventAsset> btcEventAsset;
    engine::Ref<engine::AudioSource> audioSource;

    void Describe(engine::Fields& f) override;

protected:
    void PickUp() override;
};
