/*
 * Refills the running counters from the start values; only the start values are described as
 * fields, so the current ones are not authored.
 */
#include "game/player/PlayerData.h"

namespace DefaultNamespace {

PB_REGISTER_ASSET(PlayerData)

void PlayerData::Describe(engine::Fields& f) {
    f.Field("maxHealth", maxHealth);
    f.Field("startBullets", startBullets);
    f.Field("startGranades", startGranades);
}

void PlayerData::Initialize() {
    currentBullets = startBullets;
    currentHealth = static_cast<float>(maxHealth);
    currentGranades = startGranades;
}

}  // namespace DefaultNamespace
