/*
 * Registers AnimationClip as an asset type with the engine.
 */
#include "engine/animation/AnimationClip.h"

namespace engine {

PB_REGISTER_ASSET(AnimationClip)

}  // namespace engine
