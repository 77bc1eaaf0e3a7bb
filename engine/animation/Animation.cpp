/*
 * Wraps an AnimationClipSet as a component. Describe fills the authored fields, the first call
 * that needs the player builds it from them, and playback calls are then forwarded to it. Enabling
 * joins the AnimatorSystem and disabling leaves it.
 */
#include "engine/animation/Animation.h"

#include <utility>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(Animation)

void Animation::Clip::Describe(Fields& f) {
    f.Field("name", name);
    f.Field("length", length);
    f.Field("loop", loop);
}

void Animation::Describe(Fields& f) {
    f.Field("clips", clips_);
    f.Field("defaultClip", defaultClip_);
    f.Field("playAutomatically", playAutomatically_);
}

// Runs the build once, so the authored fields must be set before the first call; later changes to
// them do not reach the player. The members are mutable so that const queries can trigger the
// build.
AnimationClipSet& Animation::Player() const {
    if (!built_) {
        built_ = true;
        player_.SetDebugName(gameObject().name());
        // Bad clips warn by name and are left out.
        for (const Clip& c : clips_) player_.AddClip({c.name, c.length, c.loop});
        if (!defaultClip_.empty()) player_.SetDefaultClip(defaultClip_);
    }
    return player_;
}

void Animation::OnEnable() {
    world().GetSystem<AnimatorSystem>().Add(*this);
    // The check keeps a component without clips from calling Play and drawing a warning.
    if (playAutomatically_ && !Player().defaultClip().empty()) Play();
}

void Animation::OnDisable() {
    if (auto* system = world().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

bool Animation::AddClip(std::string name, float length, bool loop) {
    // The player must come first. Were clips_ extended before it, a first call here would build
    // the player with the new clip already in it and then add it again. A refused clip leaves
    // clips_ unchanged.
    if (!Player().AddClip({name, length, loop})) return false;
    clips_.push_back({std::move(name), length, loop});
    return true;
}

bool Animation::HasClip(std::string_view name) const { return Player().HasClip(name); }
std::optional<float> Animation::GetClipLength(std::string_view name) const { return Player().GetClipLength(name); }
const std::string& Animation::defaultClip() const { return Player().defaultClip(); }
bool Animation::Play() { return Player().Play(); }
bool Animation::Play(std::string_view name) { return Player().Play(name); }
bool Animation::CrossFade(std::string_view name, float fadeLength) { return Player().CrossFade(name, fadeLength); }
void Animation::Stop() { Player().Stop(); }
bool Animation::IsPlaying(std::string_view name) const { return Player().IsPlaying(name); }
bool Animation::isPlaying() const { return Player().isPlaying(); }
const std::string& Animation::currentClip() const { return Player().currentClip(); }
float Animation::time() const { return Player().time(); }
void Animation::Advance(float dt) { Player().Update(dt); }

}  // namespace engine
