#pragma once

#include "engine/core/Event.h"
#include "engine/data/Asset.h"

namespace DefaultNamespace {

// Carries the character's health changes to the health bar. The asset outlives scenes, so its
// listeners remove themselves when they are destroyed (receivers are held weakly anyway).
class PlayerRelayAsset : public engine::Asset {
    PB_ASSET(PlayerRelayAsset)
public:
    PlayerRelayAsset();

    engine::Event<float, float> OnPlayerHealthChange;

    void Invoke_PlayerHealthChange(float currentHealth, float maxHealth);
};

}  // namespace DefaultNamespace
