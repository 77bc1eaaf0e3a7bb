#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClipSet.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine {

class Fields;

// The simple clip player as a component: named clips, one at a time (see AnimationClipSet for Play
// and looping). The AnimatorSystem advances it on scaled time while it is enabled on an active
// object. With "playAutomatically" it plays its default clip each time it is enabled.
//
// Authored fields: "clips" (a list of {"name", "length", "loop"}), "defaultClip" (the first clip when
// empty), "playAutomatically" (default true).
class Animation : public Behaviour {
    PB_COMPONENT(Animation)
public:
    struct Clip {
        std::string name;
        float length = 0.0f;  // seconds
        bool loop = false;
        void Describe(Fields& f);
    };

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    bool AddClip(std::string name, float length, bool loop);
    const std::vector<Clip>& clips() const { return clips_; }
    bool HasClip(std::string_view name) const;
    std::optional<float> GetClipLength(std::string_view name) const;
    const std::string& defaultClip() const;

    // Each returns false, with a warning, when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    const std::string& currentClip() const;
    float time() const;

    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // One frame of play: the AnimatorSystem calls it with the scaled frame time.
    void Advance(float dt);

private:
    // The player, built from the authored clips on first use (after the loader set them).
    AnimationClipSet& Player() const;

    std::vector<Clip> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    mutable AnimationClipSet player_;
    mutable bool built_ = false;
};

}  // namespace engine
