#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventCall.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

// The running state of one animator: parameter values and, per layer, the current state and its time.
// The controller is shared, never copied.
//
// How time moves, per layer, in Update(dt):
// - A state's clip time advances by dt x state speed x speed parameter (if any) x SetSpeed().
// - Transitions are checked at the start of the update (Any-state transitions first, then the current
//   state's, each in authored order; the first whose conditions hold and whose exit time, if any, has
//   been reached is taken). An exit-time transition of a looping state opens only as its exit point is
//   crossed (exit time + n for every whole n); of a non-looping state it stays open once reached.
// - While advancing, the first exit point crossed whose conditions hold switches the state at that
//   exact clip time; the rest of the frame's time carries on in the new state, whose own transitions
//   are checked at once. Switching is instant (no blending).
// - Every event fires once per pass over its time: on entry the interval includes the start time (so an
//   event at 0 fires on the first update after the state starts), later it is (previous, current].
//   Looping states fire their events once per wrap, however many wraps one frame covers. A non-looping
//   state holds at its end: normalizedTime keeps growing past 1 and no event fires again. A state left
//   at the instant it is entered fires none of its events.
// - A state of length 0 reads normalizedTime 0 until its first update and 1 after (it is done at once).
// - An update in which no time passes (dt or SetSpeed 0) changes nothing: time scale 0 freezes animators.
// - Events are collected while every layer advances and handed to the callback afterwards, in order, so
//   a handler may call Play or set parameters; those act from the next Update.
// Unknown names and ids, and a parameter used with the wrong type, log a warning and do nothing.
class AnimatorStateMachine {
public:
    using EventHandler = std::function<void(const AnimationEventCall&)>;

    // A ring of transitions that take no time stops after this many switches in one update.
    static constexpr int kMaxTransitionsPerUpdate = 32;

    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    const AnimatorController* controller() const { return controller_.get(); }
    // Warnings start with `Animator "<name>"`; the controller's file name until set.
    void SetDebugName(std::string name) { debugName_ = std::move(name); }
    const std::string& debugName() const { return debugName_; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view layerName) const;  // -1 if absent
    bool HasParameter(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;

    // Starts `stateName` at `normalizedTime`, even when it is already the current state. Layer -1 means
    // the first layer that has a state of that name.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;

    void SetSpeed(float speed);  // negative and NaN read as 0
    float speed() const { return speed_; }

    void Update(float dt, const EventHandler& onEvent);

    // Back to the authored start: default parameter values, no trigger set, each layer's default state.
    void Reset();

private:
    struct ParameterValue {
        int i = 0;  // bool, int, trigger
        float f = 0.0f;
    };
    struct LayerState {
        int state = 0;
        double time = 0.0;     // clip seconds since the state started, never wrapped
        bool entering = true;  // not advanced since it started
    };

    using Parameter = AnimatorController::Parameter;
    using ParameterType = AnimatorController::ParameterType;
    using State = AnimatorController::State;
    using Transition = AnimatorController::Transition;

    int Resolve(std::string_view op, std::string_view name, ParameterType wanted) const;
    int Resolve(std::string_view op, int id, ParameterType wanted) const;
    int CheckType(std::string_view op, int index, ParameterType wanted) const;
    void Warn(const std::string& message) const;
    void PlayIndex(int layer, int state, float normalizedTime);
    void Enter(int layer, int state, double normalizedTime);

    void AdvanceLayer(int layer, double dt, std::vector<AnimationEventCall>& calls);
    const Transition* FindOpenTransition(int layer) const;
    const Transition* FindExitCrossing(int layer, double from, double to, double& at) const;
    bool CanLeaveBy(const LayerState& ls, const Transition& t) const;
    bool ConditionsHold(const Transition& t) const;
    void Take(int layer, const Transition& t);
    double Rate(const State& s) const;
    double NormalizedTime(const LayerState& ls, const State& s) const;
    void FireEvents(int layer, const State& s, double from, double to, bool inclusive,
                    std::vector<AnimationEventCall>& calls) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string debugName_;
    std::vector<ParameterValue> values_;
    std::vector<LayerState> layers_;
    float speed_ = 1.0f;
    bool warnedTransitionRing_ = false;
};

}  // namespace engine
