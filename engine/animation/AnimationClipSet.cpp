/*
 * Keeps named clips in a vector and runs a clock for one of them at a time. Play turns a name into
 * an index, stores it in both playing_ and current_ and sets time_ to zero; Update then moves
 * time_ on until the clip wraps or ends. Stopping clears just playing_, so current_ and time_
 * still tell which clip ran last and how far it got. Clips are added at the back and not removed
 * here, which keeps both indices valid.
 */
#include "engine/animation/AnimationClipSet.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }
const std::string kNoClip;
}  // namespace

AnimationClipSet::AnimationClipSet(std::vector<Clip> clips, std::string defaultClip) {
    for (auto& clip : clips) AddClip(std::move(clip));
    // Runs after the clips are in, since SetDefaultClip accepts just names already in the set. If
    // it refuses the name, the first clip added stays the default.
    if (!defaultClip.empty()) SetDefaultClip(defaultClip);
}

void AnimationClipSet::Warn(const std::string& message) const {
    Log::Warning("Animation " + Quote(debugName_) + ": " + message);
}

int AnimationClipSet::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimationClipSet::AddClip(Clip clip) {
    if (clip.name.empty()) {
        Warn("AddClip: a clip needs a name");
        return false;
    }
    if (Find(clip.name) >= 0) {
        Warn("AddClip: clip " + Quote(clip.name) + " is already in the set");
        return false;
    }
    if (!std::isfinite(clip.length) || clip.length < 0.0f) {
        Warn("AddClip: clip " + Quote(clip.name) + " has a bad length");
        return false;
    }
    // The name is copied before the move on the next line, which may leave clip.name empty.
    if (defaultClip_.empty()) defaultClip_ = clip.name;
    clips_.push_back(std::move(clip));
    return true;
}

bool AnimationClipSet::SetDefaultClip(std::string_view name) {
    if (Find(name) < 0) {
        Warn("SetDefaultClip: no clip " + Quote(name));
        return false;
    }
    defaultClip_ = std::string(name);
    return true;
}

bool AnimationClipSet::HasClip(std::string_view name) const { return Find(name) >= 0; }

std::optional<float> AnimationClipSet::GetClipLength(std::string_view name) const {
    int i = Find(name);
    if (i < 0) return std::nullopt;
    return clips_[i].length;
}

bool AnimationClipSet::Play() {
    if (defaultClip_.empty()) {
        Warn("Play: no default clip");
        return false;
    }
    return Play(defaultClip_);
}

bool AnimationClipSet::Play(std::string_view name) {
    int i = Find(name);
    if (i < 0) {
        Warn("Play: no clip " + Quote(name));
        return false;
    }
    if (playing_ == i) return true;
    current_ = playing_ = i;
    time_ = 0.0f;
    return true;
}

bool AnimationClipSet::CrossFade(std::string_view name, float /*fadeLength*/) { return Play(name); }

void AnimationClipSet::Stop() { playing_ = -1; }

bool AnimationClipSet::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[playing_].name == name;
}

const std::string& AnimationClipSet::currentClip() const { return current_ >= 0 ? clips_[current_].name : kNoClip; }

void AnimationClipSet::Update(float dt) {
    // Written as a negated comparison so that a NaN dt is turned away along with zero and negative
    // ones; a NaN added to time_ would stay there.
    if (playing_ < 0 || !(dt > 0.0f)) return;
    const Clip& clip = clips_[playing_];
    time_ += dt;
    if (time_ < clip.length) return;
    if (clip.loop) {
        // The remainder carries the overshoot into the next round: with length 2 and time_ at 2.3
        // the clip goes on from 0.3. A length of zero is kept away from fmod, which would give
        // NaN.
        time_ = clip.length > 0.0f ? std::fmod(time_, clip.length) : 0.0f;
    } else {
        time_ = clip.length;
        playing_ = -1;
    }
}

}  // namespace engine
