#pragma once

#include "engine/data/Asset.h"

namespace DefaultNamespace {

// The player's health, bullets and grenades for the running level. Shared by every scene and alive
// for the whole run, so the controller refills it whenever a character is created.
class PlayerData : public engine::Asset {
    PB_ASSET(PlayerData)
public:
    int maxHealth = 100;
    float currentHealth = 0;  // written by the controller at run time, never authored
    int startBullets = 0;
    int currentBullets = 0;  // one pool for pistol and rifle
    int startGranades = 0;
    int currentGranades = 0;

    void Describe(engine::Fields& f) override;

    // Back to the start values: each level begins full, whatever the previous one left.
    void Initialize();
    bool HasGrenades() const { return currentGranades > 0; }
};

}  // namespace DefaultNamespace
