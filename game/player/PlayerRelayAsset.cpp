#include "game/player/PlayerRelayAsset.h"

namespace DefaultNamespace {

PB_REGISTER_ASSET(PlayerRelayAsset)

PlayerRelayAsset::PlayerRelayAsset() {
    // One handler that does nothing, so raising never needs a listener test.
    OnPlayerHealthChange.Add("idle", [](float, float) {});
}

void PlayerRelayAsset::Invoke_PlayerHealthChange(float currentHealth, float maxHealth) {
    OnPlayerHealthChange.Invoke(currentHealth, maxHealth);
}

}  // namespace DefaultNamespace
