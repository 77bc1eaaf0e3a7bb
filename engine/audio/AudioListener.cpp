/*
 * Holds one program-wide volume, 1 until set and clamped on write, which AudioSource multiplies
 * into each logged play.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/math/Mathf.h"

namespace engine {

PB_REGISTER_COMPONENT(AudioListener)

namespace {
float overallVolume = 1.0f;
}

float AudioListener::volume() { return overallVolume; }
void AudioListener::SetVolume(float volume) { overallVolume = Mathf::Clamp01(volume); }

}  // namespace engine
