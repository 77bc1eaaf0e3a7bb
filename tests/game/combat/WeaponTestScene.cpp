// Waits for the player data asset, which is being written alongside.
#if __has_include("game/player/PlayerData.h")

#include "game/combat/WeaponTestScene.h"

#include "engine/core/ComponentRegistration.h"

namespace weapontest {
PB_REGISTER_COMPONENT(Trigger)
}

#endif
