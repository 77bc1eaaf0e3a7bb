/*
 * Tracks a film's position from the clock, without decoding frames. Elapsed adds the seconds
 * banked in playedBefore_ to the time since resumedAt_; Pause banks the running stretch and Play
 * starts a new one. Update compares that sum with the clip's length and raises loopPointReached,
 * while time() derives the position from the same sum and changes nothing.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(VideoPlayer)

namespace {
constexpr double kEndSlack = 1e-6;  // real time is a sum of frame times
}

void VideoPlayer::Describe(Fields& f) {
    f.Field("clip", clip_);
    f.Field("playOnAwake", playOnAwake_);
    f.Field("loop", loop_);
}

double VideoPlayer::Now() const { return world().time().unscaledTime; }

double VideoPlayer::Elapsed() const { return playedBefore_ + (playing_ ? Now() - resumedAt_ : 0.0); }

double VideoPlayer::length() const { return clip_ ? clip_->length() : 0.0; }

void VideoPlayer::OnEnable() {
    if (playOnAwake_) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
    prepared_ = false;
}

void VideoPlayer::Prepare() {
    if (!clip_) Log::Warning("VideoPlayer on \"" + gameObject().name() + "\": Prepare with no clip");
    prepared_ = clip_ != nullptr;
}

void VideoPlayer::Play() {
    if (!clip_) {
        Log::Warning("VideoPlayer on \"" + gameObject().name() + "\": Play with no clip");
        return;
    }
    if (playing_) return;
    if (!paused_) {  // from the beginning (also after the end)
        playedBefore_ = 0.0;
        loopsRaised_ = 0;
        ended_ = false;
    }
    prepared_ = true;
    playing_ = true;
    paused_ = false;
    resumedAt_ = Now();
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    // Must come before playing_ is cleared, since Elapsed counts the running stretch only while it
    // is set.
    playedBefore_ = Elapsed();
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    paused_ = false;
    ended_ = false;
    playedBefore_ = 0.0;
    loopsRaised_ = 0;
}

double VideoPlayer::time() const {
    double len = length();
    double t = Elapsed();
    if (ended_) return len;
    // A 2.5 second clip that has looped for 6 seconds reads 1.0.
    if (loop_ && len > 0.0) return std::fmod(t, len);
    return t < len ? t : len;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    const double len = length();
    const double t = Elapsed();
    // A zero length comes here even when looping, which keeps it out of the division below.
    if (!loop_ || len <= 0.0) {
        if (t + kEndSlack < len) return;
        playedBefore_ = len;
        playing_ = false;
        ended_ = true;
        // Raised last, with the end state already set, so a handler can call Play to start over
        // and nothing is touched after it returns.
        loopPointReached.Invoke(this);
        return;
    }
    // One raise per loop end, even when a long frame covers several.
    long ends = static_cast<long>(std::floor((t + kEndSlack) / len));
    Ref<VideoPlayer> self(this);  // a handler may destroy this player
    // At 6 seconds of a 2.5 second clip `ends` is 2, so with one end already raised one more
    // follows. The conditions are tested on each pass, so a handler that pauses or stops the
    // player ends the series.
    while (self && playing_ && loopsRaised_ < ends) {
        ++loopsRaised_;
        loopPointReached.Invoke(this);
    }
}

}  // namespace engine
