#include "engine/audio/AudioClip.h"

namespace engine {

PB_REGISTER_ASSET(AudioClip)

}  // namespace engine
