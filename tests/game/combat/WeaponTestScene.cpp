/*
 * Registers the fire-holding component with the engine from a single source file.
 */
#include "game/combat/WeaponTestScene.h"

#include "engine/core/ComponentRegistration.h"

namespace weapontest {
PB_REGISTER_COMPONENT(Trigger)
}
