#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The simple clip player: named clips with a length and a loop flag, one playing at a time, no blending.
// Play of the clip that is already running leaves it running (movement code asks for "Run" every frame);
// a clip that finished, or any other clip, starts from its beginning. A non-looping clip stops at its end.
class AnimationClipSet {
public:
    struct Clip {
        std::string name;
        float length = 0.0f;  // seconds
        bool loop = false;
    };

    AnimationClipSet() = default;
    // The default clip is `defaultClip`, or the first clip when that is empty.
    explicit AnimationClipSet(std::vector<Clip> clips, std::string defaultClip = {});

    // Warns and returns false for an empty or duplicate name, or a negative or non-finite length.
    bool AddClip(Clip clip);
    bool SetDefaultClip(std::string_view name);  // warns and returns false for an unknown clip
    const std::string& defaultClip() const { return defaultClip_; }
    const std::vector<Clip>& clips() const { return clips_; }
    bool HasClip(std::string_view name) const;
    std::optional<float> GetClipLength(std::string_view name) const;  // no value for an unknown clip

    // Each returns false, with a warning, when there is no such clip.
    bool Play();  // the default clip
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);  // no blending: the same as Play
    void Stop();

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_ >= 0; }
    // The playing clip, or the last one played once it has stopped; empty before any play.
    const std::string& currentClip() const;
    float time() const { return time_; }  // seconds into the current clip, wrapped for loops

    void Update(float dt);

    // Warnings start with `Animation "<name>"`.
    void SetDebugName(std::string name) { debugName_ = std::move(name); }

private:
    int Find(std::string_view name) const;
    void Warn(const std::string& message) const;

    std::vector<Clip> clips_;
    std::string defaultClip_;
    std::string debugName_ = "(unnamed)";
    int current_ = -1;  // last clip played
    int playing_ = -1;  // -1 when stopped
    float time_ = 0.0f;
};

}  // namespace engine
