// Waits for the physics queries and the damage contract, which are being written alongside.
#if __has_include("engine/physics/PhysicsWorld.h") && __has_include("game/combat/IDamagable.h")

#include "game/SweepTestScene.h"

namespace sweeptest {
PB_REGISTER_COMPONENT(TargetDouble)
}

#endif
