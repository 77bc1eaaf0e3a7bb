/*
 * Times one play of an effect from a start time and a flag; nothing is counted per frame. Play
 * stamps startedAt_, isPlaying compares the elapsed time with the duration, and Update notices the
 * end and runs the stop action.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr double kEndSlack = 1e-6;  // scaled time is a sum of frame times
}

void ParticleSystem::Describe(Fields& f) {
    f.Field("duration", duration_);
    f.Field("loop", loop_);
    f.Field("playOnAwake", playOnAwake_);
    f.Field("stopAction", stopAction_);
}

double ParticleSystem::Now() const { return world().time().time; }

void ParticleSystem::OnEnable() {
    if (playOnAwake_) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Update() {
    // playing_ still set while isPlaying() is false means the duration has just passed. Stop
    // clears the flag, so a stopped play never reaches the action.
    if (!playing_ || loop_ || isPlaying()) return;
    playing_ = false;  // the play ran out: act once
    if (stopAction_ == StopAction::Disable) gameObject().SetActive(false);
    else if (stopAction_ == StopAction::Destroy) world().Destroy(&gameObject());
}

float ParticleSystem::duration() const { return std::isfinite(duration_) && duration_ > 0.0f ? duration_ : 0.0f; }
void ParticleSystem::SetDuration(float seconds) { duration_ = seconds; }

void ParticleSystem::Play() {
    playing_ = true;
    startedAt_ = Now();
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    // The slack absorbs rounding: at 0.9999995 of 1 second the play counts as over.
    return loop_ || Now() - startedAt_ + kEndSlack < duration();
}

float ParticleSystem::time() const {
    if (!isPlaying()) return 0.0f;
    double elapsed = Now() - startedAt_;
    float d = duration();
    // Looping 2 seconds, an elapsed 5 gives 1; a zero duration must not reach fmod, which would
    // return NaN.
    return loop_ && d > 0.0f ? static_cast<float>(std::fmod(elapsed, d)) : static_cast<float>(elapsed);
}

}  // namespace engine
