/*
 * Plays an AnimatorController: it keeps the parameter values and, for each layer, the current
 * state and its time in clip seconds. Reset fills both from the controller, and the setters and
 * Play change them between updates. Update then takes the layers in index order through
 * AdvanceLayer, which follows transitions, cuts the time step at exit points and collects the
 * events passed. Parameters are shared by the layers, so a trigger spent by one layer is gone for
 * the layers after it. Without a controller, Reset and Update return at once and the parameter
 * setters and getters warn.
 */
#include "engine/animation/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    // A null controller is accepted. values_ is then never filled, and Resolve returns -1 before
    // anything can index it.
    if (!controller_) {
        debugName_ = "(no controller)";
        Log::Error("Animator: built without a controller; it will play nothing");
        return;
    }
    debugName_ = controller_->fileName();
    Reset();
}

// Puts the parameters back to their defaults and each layer at the start of its default state,
// marked as entering so that events at time 0 can fire again.
void AnimatorStateMachine::Reset() {
    if (!controller_) return;
    const auto& params = controller_->parameters();
    // values_ runs parallel to parameters(), so one index serves both. Bools and triggers are kept
    // as 0 or 1 in the int field i; only floats use f.
    values_.assign(params.size(), {});
    for (size_t i = 0; i < params.size(); ++i) {
        switch (params[i].type) {
            case ParameterType::Bool: values_[i].i = params[i].defaultBool ? 1 : 0; break;
            case ParameterType::Trigger: values_[i].i = 0; break;  // a reset never leaves a trigger pending
            case ParameterType::Int: values_[i].i = params[i].defaultInt; break;
            case ParameterType::Float: values_[i].f = params[i].defaultFloat; break;
        }
    }
    const auto& layers = controller_->layers();
    layers_.assign(layers.size(), {});
    // Has to follow the assign above, because Enter writes into the existing layers_ element.
    for (size_t l = 0; l < layers.size(); ++l) Enter(static_cast<int>(l), layers[l].defaultState, 0.0);
}

void AnimatorStateMachine::Warn(const std::string& message) const {
    Log::Warning("Animator " + Quote(debugName_) + ": " + message);
}

int AnimatorStateMachine::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

bool AnimatorStateMachine::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// --- Parameters -------------------------------------------------------------------------------------

int AnimatorStateMachine::CheckType(std::string_view op, int index, ParameterType wanted) const {
    const Parameter& p = controller_->parameters()[index];
    // GetBool may also read a trigger, which tells whether it is pending. SetBool gets no such
    // exception, so triggers change only through their own setters.
    bool fits = p.type == wanted || (op == "GetBool" && p.type == ParameterType::Trigger);
    if (fits) return index;
    auto article = [](ParameterType t) { return t == ParameterType::Int ? "an " : "a "; };
    Warn(std::string(op) + ": parameter " + Quote(p.name) + " is " + article(p.type) + AnimatorController::ToString(p.type) +
         ", not " + article(wanted) + AnimatorController::ToString(wanted));
    return -1;
}

// Gate for the setters and getters: gives the index into values_, or warns and returns -1, on
// which setters change nothing and getters return false or 0. The op string is more than message
// text, since CheckType compares it with "GetBool".
int AnimatorStateMachine::Resolve(std::string_view op, std::string_view name, ParameterType wanted) const {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        Warn(std::string(op) + ": no parameter " + Quote(name));
        return -1;
    }
    return CheckType(op, index, wanted);
}

int AnimatorStateMachine::Resolve(std::string_view op, int id, ParameterType wanted) const {
    int index = controller_ ? controller_->FindParameterByHash(id) : -1;
    if (index < 0) {
        Warn(std::string(op) + ": no parameter with id " + std::to_string(id));
        return -1;
    }
    return CheckType(op, index, wanted);
}

void AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    if (int i = Resolve("SetBool", name, ParameterType::Bool); i >= 0) values_[i].i = value ? 1 : 0;
}
void AnimatorStateMachine::SetBool(int id, bool value) {
    if (int i = Resolve("SetBool", id, ParameterType::Bool); i >= 0) values_[i].i = value ? 1 : 0;
}
void AnimatorStateMachine::SetInteger(std::string_view name, int value) {
    if (int i = Resolve("SetInteger", name, ParameterType::Int); i >= 0) values_[i].i = value;
}
void AnimatorStateMachine::SetInteger(int id, int value) {
    if (int i = Resolve("SetInteger", id, ParameterType::Int); i >= 0) values_[i].i = value;
}
void AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    if (int i = Resolve("SetFloat", name, ParameterType::Float); i >= 0) values_[i].f = value;
}
void AnimatorStateMachine::SetFloat(int id, float value) {
    if (int i = Resolve("SetFloat", id, ParameterType::Float); i >= 0) values_[i].f = value;
}
// A trigger is a flag, not a count: setting it twice before it is used still leaves one pending.
// It stays set until Take spends it or ResetTrigger or Reset clears it.
void AnimatorStateMachine::SetTrigger(std::string_view name) {
    if (int i = Resolve("SetTrigger", name, ParameterType::Trigger); i >= 0) values_[i].i = 1;
}
void AnimatorStateMachine::SetTrigger(int id) {
    if (int i = Resolve("SetTrigger", id, ParameterType::Trigger); i >= 0) values_[i].i = 1;
}
void AnimatorStateMachine::ResetTrigger(std::string_view name) {
    if (int i = Resolve("ResetTrigger", name, ParameterType::Trigger); i >= 0) values_[i].i = 0;
}
void AnimatorStateMachine::ResetTrigger(int id) {
    if (int i = Resolve("ResetTrigger", id, ParameterType::Trigger); i >= 0) values_[i].i = 0;
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    int i = Resolve("GetBool", name, ParameterType::Bool);
    return i >= 0 && values_[i].i != 0;
}
bool AnimatorStateMachine::GetBool(int id) const {
    int i = Resolve("GetBool", id, ParameterType::Bool);
    return i >= 0 && values_[i].i != 0;
}
int AnimatorStateMachine::GetInteger(std::string_view name) const {
    int i = Resolve("GetInteger", name, ParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
int AnimatorStateMachine::GetInteger(int id) const {
    int i = Resolve("GetInteger", id, ParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
float AnimatorStateMachine::GetFloat(std::string_view name) const {
    int i = Resolve("GetFloat", name, ParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
float AnimatorStateMachine::GetFloat(int id) const {
    int i = Resolve("GetFloat", id, ParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}

// --- Playing ----------------------------------------------------------------------------------------

void AnimatorStateMachine::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return Warn("Play: no controller");
    const auto& layers = controller_->layers();
    // Layer -1 passes this check and means a search through the layers.
    if (layer >= static_cast<int>(layers.size()) || layer < -1)
        return Warn("Play " + Quote(stateName) + ": no layer " + std::to_string(layer));
    if (layer >= 0) {
        int state = layers[layer].FindState(stateName);
        if (state < 0) return Warn("Play: no state " + Quote(stateName) + " on layer " + Quote(layers[layer].name));
        return PlayIndex(layer, state, normalizedTime);
    }
    // The first layer in index order that has the state plays it; a state of the same name on a
    // later layer is left alone.
    for (size_t l = 0; l < layers.size(); ++l)
        if (int state = layers[l].FindState(stateName); state >= 0) return PlayIndex(static_cast<int>(l), state, normalizedTime);
    Warn("Play: no state " + Quote(stateName) + " on any layer");
}

void AnimatorStateMachine::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!controller_) return Warn("Play: no controller");
    const auto& layers = controller_->layers();
    std::string label = "state id " + std::to_string(stateNameHash);
    if (layer >= static_cast<int>(layers.size()) || layer < -1)
        return Warn("Play " + label + ": no layer " + std::to_string(layer));
    if (layer >= 0) {
        int state = layers[layer].FindStateByHash(stateNameHash);
        if (state < 0) return Warn("Play: no " + label + " on layer " + Quote(layers[layer].name));
        return PlayIndex(layer, state, normalizedTime);
    }
    for (size_t l = 0; l < layers.size(); ++l)
        if (int state = layers[l].FindStateByHash(stateNameHash); state >= 0)
            return PlayIndex(static_cast<int>(l), state, normalizedTime);
    Warn("Play: no " + label + " on any layer");
}

// Jumps at once, even into the state already playing, without checking transitions or spending
// triggers.
void AnimatorStateMachine::PlayIndex(int layer, int state, float normalizedTime) {
    // A negative or NaN start reads as the beginning.
    Enter(layer, state, normalizedTime > 0.0f ? static_cast<double>(normalizedTime) : 0.0);
}

// Converts the normalized start into clip seconds: 1.5 on a 2-second state gives 3.0, which for a
// looping state is halfway through the second loop. The entering flag tells AdvanceLayer that
// events exactly at the start point have not fired yet.
void AnimatorStateMachine::Enter(int layer, int state, double normalizedTime) {
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.time = normalizedTime * controller_->layers()[layer].states[state].length;
    ls.entering = true;
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("GetCurrentStateInfo: no layer " + std::to_string(layer));
        return {};
    }
    const LayerState& ls = layers_[layer];
    const State& s = controller_->layers()[layer].states[ls.state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.length = s.length;
    info.normalizedTime = static_cast<float>(NormalizedTime(ls, s));
    info.loop = s.loop;
    return info;
}

// The comparison is false for NaN as well, so negative and NaN speeds become 0, and Update then
// returns before moving any layer.
void AnimatorStateMachine::SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }

// --- Advancing --------------------------------------------------------------------------------------

double AnimatorStateMachine::Rate(const State& s) const {
    // Clip seconds per second of update time. A speed of 2 with a parameter value of 1.5 gives 3.
    double rate = s.speed;
    if (s.speedParameter >= 0) rate *= values_[s.speedParameter].f;
    return rate > 0.0 ? rate : 0.0;  // no reverse play; also turns NaN into a pause
}

double AnimatorStateMachine::NormalizedTime(const LayerState& ls, const State& s) const {
    // A zero-length state has no length to divide by. It reads 0 until AdvanceLayer has played it
    // and 1 afterwards, which is what opens an exit time of 1. In other states the time is not
    // clamped, so a finished one that does not loop goes on past 1.
    if (s.length <= 0.0f) return ls.entering ? 0.0 : 1.0;
    return ls.time / s.length;
}

// The filters apply to Any transitions only. Without the allowSelf test, an Any transition whose
// condition stays true would restart its own target on update after update.
bool AnimatorStateMachine::CanLeaveBy(const LayerState& ls, const Transition& t) const {
    if (t.from != AnimatorController::kAnyState) return true;
    if (t.to == ls.state && !t.allowSelf) return false;
    return std::find(t.except.begin(), t.except.end(), ls.state) == t.except.end();
}

bool AnimatorStateMachine::ConditionsHold(const Transition& t) const {
    using Mode = AnimatorController::ConditionMode;
    const auto& params = controller_->parameters();
    // The conditions are joined by "and". An empty list holds, which leaves the decision to the
    // exit time.
    for (const auto& c : t.conditions) {
        const ParameterValue& v = values_[c.parameter];
        // Floats compare in float, so SetFloat(0.1f) meets an authored 0.1 as equal.
        bool isFloat = params[c.parameter].type == ParameterType::Float;
        double x = isFloat ? static_cast<double>(v.f) : v.i;
        // Without the narrowing, 0.1f widened to double is slightly more than the double 0.1, so a
        // Greater condition would hold at the threshold itself.
        double threshold = isFloat ? static_cast<double>(static_cast<float>(c.value)) : c.value;
        bool holds = false;
        switch (c.mode) {
            case Mode::If: holds = v.i != 0; break;
            case Mode::IfNot: holds = v.i == 0; break;
            case Mode::Greater: holds = x > threshold; break;
            case Mode::Less: holds = x < threshold; break;
            case Mode::Equals: holds = x == threshold; break;
            case Mode::NotEqual: holds = x != threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Looks for a transition that can be taken at the layer's present time, without moving it. Any
// transitions come before the state's own, and the first open one in authored order wins. The
// result points into the controller, so it stays valid when Enter changes the layer.
const AnimatorController::Transition* AnimatorStateMachine::FindOpenTransition(int layer) const {
    const LayerState& ls = layers_[layer];
    const auto& layerData = controller_->layers()[layer];
    const State& s = layerData.states[ls.state];
    auto open = [&](const Transition& t) {
        if (!CanLeaveBy(ls, t) || !ConditionsHold(t)) return false;
        if (!t.hasExitTime) return true;
        if (s.length <= 0.0f) return NormalizedTime(ls, s) >= t.exitTime;
        // A looping state passes its exit point again on each loop, so its exit times are left to
        // FindExitCrossing. Otherwise the exit stays open once reached: with length 2 and exit
        // time 1, a condition that comes true at 3.0 seconds still lets the state go.
        return !s.loop && ls.time >= static_cast<double>(t.exitTime) * s.length;
    };
    for (const auto& t : layerData.anyStateTransitions)
        if (open(t)) return &t;
    for (const auto& t : s.transitions)
        if (open(t)) return &t;
    return nullptr;
}

const AnimatorController::Transition* AnimatorStateMachine::FindExitCrossing(int layer, double from, double to,
                                                                             double& at) const {
    // Finds the earliest exit point after from and no later than to, and stores its clip time in
    // at. When the result is null, at is unchanged.
    const LayerState& ls = layers_[layer];
    const auto& layerData = controller_->layers()[layer];
    const State& s = layerData.states[ls.state];
    const double length = s.length;
    const Transition* best = nullptr;
    auto consider = [&](const Transition& t) {
        if (!t.hasExitTime || !CanLeaveBy(ls, t) || !ConditionsHold(t)) return;
        // Example for a looping state with length 2, exit time 1 and from 4.5: point starts at 2,
        // the floor step adds one loop to make 4, and the first while moves it to 6, the next
        // point after from. The while loops also correct rounding in the division.
        double point = static_cast<double>(t.exitTime) * length;
        if (point <= from) {
            if (!s.loop) return;  // already reached: the check at the start of the update owns it
            // The same point on a later loop.
            point += std::floor((from - point) / length) * length;
            while (point <= from) point += length;
            while (point - length > from) point -= length;
        }
        if (point > to) return;
        // Only a strictly earlier point replaces the best one, so equal points go to the
        // transition considered first, with Any transitions ahead of the state's own.
        if (!best || point < at) {
            best = &t;
            at = point;
        }
    };
    for (const auto& t : layerData.anyStateTransitions) consider(t);
    for (const auto& t : s.transitions) consider(t);
    return best;
}

void AnimatorStateMachine::Take(int layer, const Transition& t) {
    // The triggers that opened the transition are spent on it.
    for (const auto& c : t.conditions)
        if (controller_->parameters()[c.parameter].type == ParameterType::Trigger) values_[c.parameter].i = 0;
    // Triggers that are not among this transition's conditions stay pending. The new state starts
    // at 0, and any time left in the step is applied by AdvanceLayer.
    Enter(layer, t.to, 0.0);
}

// Collects the events after from up to and including to; inclusive adds those exactly at from.
// Leaving out from keeps an event on the border of two updates from firing twice: at time 0.4 it
// fires in the step that ends at 0.4 and not in the one that starts there.
void AnimatorStateMachine::FireEvents(int layer, const State& s, double from, double to, bool inclusive,
                                      std::vector<AnimationEventCall>& calls) const {
    if (s.events.empty()) return;
    auto passed = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
    auto emit = [&](const AnimatorController::Event& e) { calls.push_back({e.method, e.arg, layer, s.name}); };
    if (!s.loop || s.length <= 0.0f) {
        for (const auto& e : s.events)
            if (passed(e.time)) emit(e);
        return;
    }
    // Event times repeat every loop; one loop of slack each side absorbs rounding in the division.
    const double length = s.length;
    // With length 2, an event at 0.5 and a step from 1.9 to 4.6, k runs from 0 to 2 and gives 0.5,
    // 2.5 and 4.5; passed rejects the first, so the event fires twice. The extra loops cost only a
    // rejected test.
    double first = std::max(0.0, std::floor(from / length) - 1.0);
    for (double k = first; k * length <= to; k += 1.0)
        for (const auto& e : s.events)
            if (passed(k * length + e.time)) emit(e);
}

void AnimatorStateMachine::AdvanceLayer(int layer, double dt, std::vector<AnimationEventCall>& calls) {
    LayerState& ls = layers_[layer];
    const auto& states = controller_->layers()[layer].states;
    int switches = 0;
    auto takeIfOpen = [&]() {
        const Transition* t = FindOpenTransition(layer);
        if (!t) return false;
        Take(layer, *t);
        ++switches;
        return true;
    };
    // Transitions that are already open go before time moves, so a state left here fires no events
    // for this step.
    takeIfOpen();
    double remaining = dt;
    // Each pass plays the current state to its next exit or to the end of the step. Zero-length
    // states use no time, so a ring of them would never end without this limit.
    while (switches < kMaxTransitionsPerUpdate) {
        const State& s = states[ls.state];
        // Read before the flag is cleared, so that a state just entered also fires the events at
        // its start point.
        bool inclusive = ls.entering;
        if (s.length <= 0.0f) {
            // Done the moment it plays; later frames hold it.
            if (!ls.entering) return;
            FireEvents(layer, s, 0.0, 0.0, true, calls);
            // Must be cleared before takeIfOpen, because NormalizedTime gives 1 for a zero-length
            // state only once entering is false.
            ls.entering = false;
            if (!takeIfOpen()) return;
            continue;
        }
        double rate = Rate(s);
        double from = ls.time;
        double to = from + remaining * rate;
        double at = to;
        if (const Transition* t = FindExitCrossing(layer, from, to, at)) {
            FireEvents(layer, s, from, at, inclusive, calls);
            // Keeps the unused time for the next state, which plays it at its own rate. With 0.5
            // remaining, rate 2, from 1.6 and the exit at 2.0, the exit takes 0.2 and leaves 0.3.
            remaining = std::max(0.0, remaining - (at - from) / rate);  // rate > 0, as at > from
            Take(layer, *t);
            ++switches;
            // If a transition out of the new state is already open, it is left before it plays and
            // its start events do not fire.
            takeIfOpen();
            continue;
        }
        FireEvents(layer, s, from, to, inclusive, calls);
        ls.time = to;
        ls.entering = false;
        return;
    }
    // Reached only at the limit. The rest of the step is dropped and the next update goes on from
    // the current state. One flag covers all layers and Reset does not clear it, so the warning
    // appears once per machine.
    if (!warnedTransitionRing_) {
        warnedTransitionRing_ = true;
        Warn("layer " + Quote(controller_->layers()[layer].name) + ": stopped after " +
             std::to_string(kMaxTransitionsPerUpdate) + " transitions in one update, at state " +
             Quote(states[ls.state].name) + "; look for transitions that lead round in a ring");
    }
}

void AnimatorStateMachine::Update(float dt, const EventHandler& onEvent) {
    if (!controller_) return;
    // A step of 0 takes no transitions either, even those already open, so triggers set while
    // frozen wait for the next real step.
    double step = static_cast<double>(dt) * speed_;
    if (!(step > 0.0)) return;  // frozen, also for NaN
    // Events are gathered first, so handlers see every layer already moved. They are delivered
    // layer by layer, not merged by time across layers.
    std::vector<AnimationEventCall> calls;
    for (int l = 0; l < layerCount(); ++l) AdvanceLayer(l, step, calls);
    // `calls` is local: a handler may even destroy this machine.
    if (onEvent)
        for (const auto& call : calls) onEvent(call);
}

}  // namespace engine
