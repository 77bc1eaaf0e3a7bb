#include "engine/video/VideoClip.h"

namespace engine {

PB_REGISTER_ASSET(VideoClip)

}  // namespace engine
