#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine {

// The ears of the scene, usually on the main camera. The overall volume belongs to the program, not
// to one listener: it stays when scenes change (the options screen sets it once from the saved store).
class AudioListener : public Behaviour {
    PB_COMPONENT(AudioListener)
public:
    // 0..1; a value outside is clamped, NaN reads as 0.
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
