/*
 * Registers the TargetDouble component, which the header declares, with the engine.
 */
#include "game/SweepTestScene.h"

namespace sweeptest {
PB_REGISTER_COMPONENT(TargetDouble)
}
