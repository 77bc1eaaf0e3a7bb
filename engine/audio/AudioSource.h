#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

namespace engine {

// Plays audio clips on its object. Sound runs on real time: it goes on while the game is paused
// (time scale 0). Every play is written to the world's AudioLog.
//
// - Play() starts the clip from its beginning, also when it is already playing. isPlaying stays true
//   until the clip's length has passed (for ever with "loop"), or until Stop.
// - PlayOneShot(clip) plays a clip over whatever is playing; Stop does not cut it. One-shots count
//   toward isPlaying, so "play unless already playing" does not stack chirps.
// - Deactivating the object or disabling the source stops it; with "playOnAwake" it plays its clip
//   each time it is enabled. A source on an inactive object does not play (it warns).
// - A source added in code is 2D (spatialBlend 0); PlayClipAtPoint makes a positional one.
//
// Authored fields: "clip" (asset), "volume" (0..1), "loop", "playOnAwake" (default true),
// "spatialBlend" (0 = 2D, 1 = positional).
class AudioSource : public Behaviour {
    PB_COMPONENT(AudioSource)
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const;
    void SetVolume(float volume);  // clamped to 0..1, NaN reads as 0
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const;
    void SetSpatialBlend(float blend);

    void Play();
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip that Play started (wrapped when looping); 0 when stopped.
    float time() const;

    // A temporary positional source at `position` in the current world, removed once the clip is over.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1.0f);

private:
    double Now() const;
    bool StartPlay(bool asked);
    void Record(const AudioClip& clip, bool oneShot, float volume) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;

    bool playing_ = false;
    double startedAt_ = 0.0;             // real time of the last Play
    float playingLength_ = 0.0f;         // the length of the clip Play started
    std::vector<double> oneShotsEndAt_;  // real times
    bool removeWhenDone_ = false;        // made by PlayClipAtPoint
};

}  // namespace engine
