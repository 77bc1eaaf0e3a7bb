#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/video/VideoClip.h"

namespace engine {

// Plays a video clip on real time: it goes on while the game is paused (time scale 0), as a film
// shown over a frozen level must. The clip's length is known as soon as the clip is set, so it can
// be read right after Play.
// - Play starts from the beginning, or resumes after Pause; Play while playing changes nothing.
// - At the end loopPointReached is raised once, in the frame whose real time reaches the length;
//   a non-looping video then stops (time reads its length, isPlaying false), a looping one raises it
//   again at the end of every loop.
// - Stop, and disabling or deactivating the player, go back to the beginning without raising it.
//
// Authored fields: "clip" (asset), "playOnAwake" (default false), "loop".
class VideoPlayer : public Behaviour {
    PB_COMPONENT(VideoPlayer)
public:
    Event<VideoPlayer*> loopPointReached;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<VideoClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Headless there is nothing to decode: preparing is done at once.
    void Prepare();
    bool isPrepared() const { return prepared_; }
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const;   // seconds into the clip
    double length() const; // the clip's length; 0 without a clip

private:
    double Now() const;
    double Elapsed() const;  // seconds played since the beginning, loops included

    std::shared_ptr<VideoClip> clip_;
    bool playOnAwake_ = false;
    bool loop_ = false;

    bool prepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool ended_ = false;
    double playedBefore_ = 0.0;  // seconds played before the last resume
    double resumedAt_ = 0.0;     // real time of the last Play or resume
    long loopsRaised_ = 0;       // ends already announced
};

}  // namespace engine
