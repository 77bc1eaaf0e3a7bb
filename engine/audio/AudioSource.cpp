/*
 * Models playback with clock arithmetic: Play stores a start time and a length, a one-shot stores
 * its end time, and isPlaying and time compare these with the unscaled clock. Play and playOnAwake
 * share StartPlay, and each accepted play or one-shot goes through Record into the world's
 * AudioLog. Update only serves the temporary sources of PlayClipAtPoint, destroying their object
 * once nothing plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"

namespace engine {

PB_REGISTER_COMPONENT(AudioSource)

namespace {
// Real time is a sum of frame times; this absorbs its rounding at a clip's end.
constexpr double kEndSlack = 1e-6;
}  // namespace

void AudioSource::Describe(Fields& f) {
    f.Field("clip", clip_);
    f.Field("volume", volume_);
    f.Field("loop", loop_);
    f.Field("playOnAwake", playOnAwake_);
    f.Field("spatialBlend", spatialBlend_);
}

double AudioSource::Now() const { return world().time().unscaledTime; }

void AudioSource::OnEnable() {
    // Passing false keeps a source without a clip quiet here, as playOnAwake is on by default.
    if (playOnAwake_) StartPlay(false);
}

void AudioSource::OnDisable() {
    Stop();
    // Stop leaves one-shots running, so disabling has to drop them itself.
    oneShotsEndAt_.clear();
}

void AudioSource::Update() {
    if (removeWhenDone_ && !isPlaying()) {
        removeWhenDone_ = false;
        world().Destroy(&gameObject());
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != clip_) playing_ = false;  // a new clip ends the old one's play
    clip_ = std::move(clip);
}

// Clamped on read too, because Describe exposes the raw field and an authored value can lie
// outside 0..1.
float AudioSource::volume() const { return Mathf::Clamp01(volume_); }
void AudioSource::SetVolume(float volume) { volume_ = Mathf::Clamp01(volume); }
float AudioSource::spatialBlend() const { return Mathf::Clamp01(spatialBlend_); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Mathf::Clamp01(blend); }

void AudioSource::Record(const AudioClip& clip, bool oneShot, float volume) const {
    AudioLog::Entry e;
    e.frame = world().time().frameCount;
    e.object = AudioLog::PathOf(gameObject());
    e.clip = clip.name();
    e.kind = oneShot ? AudioLog::Kind::OneShot : AudioLog::Kind::Play;
    // The listener volume is taken at the moment of the play; later changes don't alter the entry.
    // Source 0.5, scale 0.5 and listener 0.5 log 0.125.
    e.volume = volume * AudioListener::volume();
    e.positional = spatialBlend() > 0.0f;
    world().GetSystem<AudioLog>().Add(std::move(e));
}

bool AudioSource::StartPlay(bool asked) {
    if (!clip_) {
        if (asked) Log::Warning("AudioSource on \"" + gameObject().name() + "\": Play with no clip");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + gameObject().name() + "\": cannot play while disabled or inactive");
        return false;
    }
    playing_ = true;
    startedAt_ = Now();
    playingLength_ = clip_->length();
    Record(*clip_, false, volume());
    return true;
}

void AudioSource::Play() { StartPlay(true); }

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on \"" + gameObject().name() + "\": PlayOneShot with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + gameObject().name() + "\": cannot play while disabled or inactive");
        return;
    }
    const double now = Now();
    // Drops finished one-shots so the list doesn't grow with every shot.
    std::erase_if(oneShotsEndAt_, [now](double end) { return end <= now + kEndSlack; });
    oneShotsEndAt_.push_back(now + clip->length());
    // A negative or NaN scale fails the comparison and becomes 0; a scale above 1 is kept.
    Record(*clip, true, volume() * (volumeScale > 0.0f ? volumeScale : 0.0f));
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    // A 2 s clip started at 10 no longer counts at 12, even if rounding leaves the clock a hair
    // short.
    if (playing_ && (loop_ || now - startedAt_ + kEndSlack < playingLength_)) return true;
    return std::any_of(oneShotsEndAt_.begin(), oneShotsEndAt_.end(),
                       [now](double end) { return now + kEndSlack < end; });
}

float AudioSource::time() const {
    if (!playing_) return 0.0f;
    double elapsed = Now() - startedAt_;
    // With length 2, 5 s elapsed reads 1. The length check avoids fmod by zero, which gives NaN.
    if (loop_) return playingLength_ > 0.0f ? static_cast<float>(std::fmod(elapsed, playingLength_)) : 0.0f;
    return elapsed + kEndSlack < playingLength_ ? static_cast<float>(elapsed) : 0.0f;
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    World* world = World::Current();
    if (!world || !clip) {
        Log::Warning(std::string("PlayClipAtPoint: ") + (world ? "no clip" : "no world"));
        return;
    }
    GameObject* object = world->CreateGameObject("One shot audio");
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetSpatialBlend(1.0f);
    source->removeWhenDone_ = true;
    // Comes last because the log entry captures clip, volume and blend as they are now.
    source->Play();
}

}  // namespace engine
