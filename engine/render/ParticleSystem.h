#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/data/EnumNames.h"

namespace engine {

// A particle effect, timed on scaled time (it freezes with the game). Play starts it from the
// beginning; it plays for "duration" seconds, or until Stop with "loop". With "playOnAwake" it plays
// each time its object is activated (an explosion activates its inactive child effect). Deactivation
// stops it. "stopAction" says what happens to the effect's object once a play runs out: nothing,
// deactivate it, or destroy it (for effects spawned from a template that nobody removes).
//
// Authored fields: "duration" (seconds, default 1), "loop", "playOnAwake" (default true), "stopAction".
class ParticleSystem : public Behaviour {
    PB_COMPONENT(ParticleSystem)
public:
    enum class StopAction { None, Disable, Destroy };

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float duration() const;
    void SetDuration(float seconds);  // negative and non-finite read as 0
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    StopAction stopAction() const { return stopAction_; }
    void SetStopAction(StopAction action) { stopAction_ = action; }

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the current play (wrapped when looping); 0 when stopped.
    float time() const;

private:
    double Now() const;

    float duration_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    StopAction stopAction_ = StopAction::None;

    bool playing_ = false;
    double startedAt_ = 0.0;  // scaled time
};

PB_ENUM_NAMES(ParticleSystem::StopAction, "None", "Disable", "Destroy")

}  // namespace engine
