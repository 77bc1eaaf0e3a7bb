/*
 * Runs state machines over small controllers and checks which state each layer is in, how far it
 * has got and which events were delivered. Most tests set parameters or call Play, advance the
 * machine through a Driver in fixed steps, then look at the recorded events and the current state
 * info. A single update may cross events, loop wraps and several transitions, so many step sizes
 * are chosen to land on or beyond such a point. Time left over after a switch is spent in the next
 * state, and the expected normalized times depend on that. The controller is held through a
 * pointer to const and can be shared, while parameters and playback positions belong to each
 * machine.
 */
#include "engine/animation/AnimatorStateMachine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The controller is loaded afresh on each call, so tests that want two machines on one controller
// have to keep the pointer and pass it twice. The conversion to shared_ptr takes over ownership
// and adds const. A failed load is recorded and the null pointer is still returned.
std::shared_ptr<const AnimatorController> TestCharacter() {
    std::string error;
    std::shared_ptr<const AnimatorController> c =
        AnimatorController::Load(std::string(PB_TEST_FIXTURES) + "/animators/TestCharacter.json", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Meant for documents that should load. Bad JSON syntax throws from parse, while a rejected
// controller is recorded as a failure with its message and comes back as null.
std::shared_ptr<const AnimatorController> Inline(const std::string& text) {
    std::string error;
    std::shared_ptr<const AnimatorController> c =
        AnimatorController::FromJson(nlohmann::json::parse(text), "inline.json", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Drives a machine with fixed steps and keeps each event with the clock time at the end of its frame.
struct Driver {
    explicit Driver(std::shared_ptr<const AnimatorController> c) : machine(std::move(c)) {}

    // The clock moves before the update so that events carry the time at which their frame ends.
    // It adds the plain dt, without the machine's speed, which is what lets the speed test measure
    // how much sooner an event arrives.
    void Step(float dt) {
        now += dt;
        machine.Update(dt, [this](const AnimationEventCall& call) { events.push_back({now, call}); });
    }
    // The frame count is rounded, since float steps rarely divide evenly: 3.6 / 0.1f comes out
    // just under 36, and cutting off the fraction would lose the last frame.
    void Run(double seconds, float dt) {
        long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) Step(dt);
    }
    // Counts across all layers, as the recorded calls are not filtered by layer.
    int Count(const std::string& method) const {
        int n = 0;
        for (auto& e : events) n += e.second.method == method ? 1 : 0;
        return n;
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.second.method);
        return out;
    }
    std::string State(int layer) const { return machine.GetCurrentStateInfo(layer).name; }

    AnimatorStateMachine machine;
    // A double, so that a long run of small steps adds little rounding error of its own to the
    // event times.
    double now = 0.0;
    std::vector<std::pair<double, AnimationEventCall>> events;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(AnimatorStateMachine, StartsInEachLayersDefaultStateWithItsLengthKnown) {
    // No update is made here, so construction alone has to enter the default states and make their
    // length and loop flag available.
    AnimatorStateMachine m(TestCharacter());
    ASSERT_EQ(m.layerCount(), 3);
    auto base = m.GetCurrentStateInfo(0);
    EXPECT_TRUE(base.IsName("Idle"));
    EXPECT_FALSE(base.IsName("Run"));
    EXPECT_EQ(base.nameHash, AnimatorStateMachine::StringToHash("Idle"));
    EXPECT_FLOAT_EQ(base.length, 2.0f);
    EXPECT_TRUE(base.loop);
    EXPECT_FLOAT_EQ(base.normalizedTime, 0.0f);
    EXPECT_EQ(m.GetCurrentStateInfo(1).name, "Empty");
    EXPECT_EQ(m.GetCurrentStateInfo(2).name, "Empty");
    EXPECT_EQ(m.GetLayerIndex("Bat"), 2);
}

TEST(AnimatorStateMachine, TriggerPlaysTheAttackWhoseEventFiresOnceAtItsTime) {
    Driver d(TestCharacter());
    d.machine.SetTrigger("Attack");
    // The trigger is acted on within this update, so the new state is already visible after one
    // frame.
    d.Step(kFrame);
    EXPECT_EQ(d.State(0), "Attack");
    d.Run(2.0, kFrame);  // the whole strike and well after it
    ASSERT_EQ(d.Count("AttackKick"), 1);
    const auto& [when, call] = d.events[0];
    // The strike begins at clock 0, so its event at 0.35 s is due at frame 21 (21/60 = 0.35).
    // Accumulated rounding may push it to the following frame, hence a window one frame wide with
    // a small allowance below.
    EXPECT_GE(when, 0.35 - 1e-6);
    EXPECT_LT(when, 0.35 + kFrame);
    EXPECT_EQ(call.layer, 0);
    EXPECT_EQ(call.state, "Attack");
    EXPECT_EQ(std::get<std::string>(*call.arg), "kick");
    EXPECT_EQ(d.State(0), "Idle");  // "next" at the end of the strike
}

TEST(AnimatorStateMachine, OneLongUpdateDoesNotSkipEvents) {
    Driver d(TestCharacter());
    d.machine.Play("Attack");
    // The step jumps from 0 to 0.5 s and never stops near 0.35 s, so events have to be found by
    // the span an update crosses and not by the position it ends on.
    d.Step(0.5f);
    EXPECT_EQ(d.Count("AttackKick"), 1);
    EXPECT_EQ(d.State(0), "Attack");
    d.Step(0.5f);
    EXPECT_EQ(d.Count("AttackKick"), 1);
    // The strike ended at 0.8 s; the 0.2 s after it went on in Idle.
    auto info = d.machine.GetCurrentStateInfo(0);
    EXPECT_EQ(info.name, "Idle");
    // Idle is 2 s long, so the 0.2 s carried over gives a normalized time of 0.1.
    EXPECT_NEAR(info.normalizedTime, 0.2f / 2.0f, 1e-5);

    d.machine.Play("Bat_Swing");
    // The swing lasts 0.7 s, so this one step covers it from start to finish. Its three events
    // have to arrive in time order, and the layer has to be back in Empty by the end of the same
    // update.
    d.Step(1.0f);
    EXPECT_EQ(d.Methods(), (std::vector<std::string>{"AttackKick", "BateoStart", "BateoHit", "BateoFinish"}));
    EXPECT_EQ(d.events.back().second.layer, 2);
    EXPECT_EQ(d.State(2), "Empty");
}

TEST(AnimatorStateMachine, LoopingStateFiresItsEventOncePerLoop) {
    struct Case {
        float dt;
        double seconds;
        int footsteps;  // Run is 0.7 s with its step at 0.35
    };
    // An event belongs to the frame that ends on it and not to the one that starts there. With dt
    // 0.35 the frames end at 0.35, 0.7 and 1.05, so the step fires on the first and third. With dt
    // 0.7 each frame is exactly one loop, giving ten steps in ten frames. The 2.2 s frame passes
    // 0.35, 1.05 and 1.75, all of which have to be delivered from one update.
    const Case cases[] = {
        {kFrame, 3.5, 5},   // 0.35, 1.05, 1.75, 2.45, 3.15
        {0.1f, 3.6, 5},
        {2.2f, 2.2, 3},     // one frame wraps three times
        {0.35f, 1.05, 2},   // frames that end exactly on the event
        {0.7f, 7.0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " for " << c.seconds << " s");
        Driver d(TestCharacter());
        d.machine.SetBool("IsMoving", true);
        d.machine.Play("Run");
        d.Run(c.seconds, c.dt);
        EXPECT_EQ(d.State(0), "Run");
        EXPECT_EQ(d.Count("Footstep"), c.footsteps);
        EXPECT_EQ(std::get<int>(*d.events.at(0).second.arg), 1);
    }
}

// The events sit on both ends of the loop, so at a wrap they fall due at the same instant. Close
// belongs to the pass that ends and Open to the one that begins.
const char* kBlink = R"({ "layers": [ { "name": "Base", "states": [
    { "name": "Blink", "length": 1, "loop": true,
      "events": [ { "time": 0, "method": "Open" }, { "time": 1, "method": "Close" } ] } ] } ] })";

TEST(AnimatorStateMachine, EventAtTheStartFiresOnTheFirstUpdateAndOncePerWrap) {
    Driver d(Inline(kBlink));
    EXPECT_TRUE(d.events.empty());
    // A state that has just been entered has to count its starting instant as crossed; otherwise
    // an event at time 0 would not fire before the first wrap.
    d.Step(0.25f);
    EXPECT_EQ(d.Methods(), std::vector<std::string>{"Open"});
    d.Step(0.5f);
    EXPECT_EQ(d.Count("Open"), 1);
    d.Step(0.5f);  // across the wrap at 1.0: the end of one pass, then the start of the next
    EXPECT_EQ(d.Methods(), (std::vector<std::string>{"Open", "Close", "Open"}));
    // For a looping state the normalized time keeps counting past 1: the whole part is the number
    // of finished loops and the fraction is the position in the current one.
    EXPECT_NEAR(d.machine.GetCurrentStateInfo(0).normalizedTime, 1.25f, 1e-5);
}

TEST(AnimatorStateMachine, PlayOnLayerOneLeavesLayerZeroAlone) {
    Driver d(TestCharacter());
    d.machine.SetBool("IsMoving", true);
    d.Run(0.5, kFrame);
    auto before = d.machine.GetCurrentStateInfo(0);
    ASSERT_EQ(before.name, "Run");
    d.machine.Play("Shoot", 1);
    auto after = d.machine.GetCurrentStateInfo(0);
    EXPECT_EQ(after.name, "Run");
    // Play takes effect at once but lets no time pass, so the position on layer 0 has to be
    // exactly what it was before the call.
    EXPECT_FLOAT_EQ(after.normalizedTime, before.normalizedTime);
    EXPECT_EQ(d.State(1), "Shoot");
    EXPECT_FLOAT_EQ(d.machine.GetCurrentStateInfo(1).normalizedTime, 0.0f);
    EXPECT_EQ(d.State(2), "Empty");
}

TEST(AnimatorStateMachine, PlayWithoutALayerFindsTheState) {
    Driver d(TestCharacter());
    d.machine.Play("Bat_Swing");
    EXPECT_EQ(d.State(0), "Idle");
    EXPECT_EQ(d.State(1), "Empty");
    EXPECT_EQ(d.State(2), "Bat_Swing");

    // A name on several layers goes to the first of them.
    d.machine.Play("Shoot", 1);
    // Layers 1 and 2 both have a state named Empty. Shoot was started on layer 1 beforehand so
    // that the switch shows there, while the swing on layer 2 has to go on undisturbed.
    d.machine.Play("Empty");
    EXPECT_EQ(d.State(1), "Empty");
    EXPECT_EQ(d.State(2), "Bat_Swing");
}

TEST(AnimatorStateMachine, PlayReportsTheNewStatesLengthAtOnce) {
    struct Case {
        const char* state;
        // The layer argument given to Play, where -1 means that the layers are searched for the
        // state; the next field is the layer where it has to turn up.
        int playLayer;
        int layer;
        float length;
    };
    const Case cases[] = {{"Attack", 0, 0, 0.8f}, {"Death", -1, 0, 1.6f}, {"Shoot", 1, 1, 0.25f}, {"Bat_Swing", -1, 2, 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        AnimatorStateMachine m(TestCharacter());
        // The info is read with no update in between, so callers can rely on the length straight
        // after Play, for example to time something against it.
        m.Play(c.state, c.playLayer);
        auto info = m.GetCurrentStateInfo(c.layer);
        EXPECT_TRUE(info.IsName(c.state));
        EXPECT_FLOAT_EQ(info.length, c.length);
        EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    }
}

TEST(AnimatorStateMachine, PlayRestartsTheStateThatIsAlreadyPlaying) {
    Driver d(TestCharacter());
    d.machine.Play("Attack");
    d.Run(0.5, kFrame);
    ASSERT_EQ(d.Count("AttackKick"), 1);
    // Half a second has taken the strike past its event at 0.35 s. Playing it again has to rewind
    // it and arm the event anew, or the count below would stay at 1.
    d.machine.Play("Attack");
    EXPECT_FLOAT_EQ(d.machine.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    d.Run(0.5, kFrame);
    EXPECT_EQ(d.Count("AttackKick"), 2);
}

TEST(AnimatorStateMachine, PlayAtANormalizedTimeStartsThereAndSkipsEarlierEvents) {
    Driver d(TestCharacter());
    // The third argument is a fraction of the state's length: 0.5 of 0.8 s starts the strike at
    // 0.4 s, already past the kick at 0.35 s, so that event must not be made up for.
    d.machine.Play("Attack", 0, 0.5f);
    EXPECT_FLOAT_EQ(d.machine.GetCurrentStateInfo(0).normalizedTime, 0.5f);
    d.Run(1.0, kFrame);
    EXPECT_EQ(d.Count("AttackKick"), 0);
    EXPECT_EQ(d.State(0), "Idle");
}

TEST(AnimatorStateMachine, PlayByIdMatchesPlayByName) {
    AnimatorStateMachine m(TestCharacter());
    // Ids are the name hashes, and the int overload follows the same layer rules as the one taking
    // a name: an explicit layer here, a search below.
    m.Play(AnimatorStateMachine::StringToHash("Bat_Swing"), 2);
    EXPECT_EQ(m.GetCurrentStateInfo(2).name, "Bat_Swing");
    m.Play(AnimatorStateMachine::StringToHash("Death"));
    EXPECT_EQ(m.GetCurrentStateInfo(0).name, "Death");
}

TEST(AnimatorStateMachine, TriggerIsSpentByTheTransitionThatUsesIt) {
    Driver d(TestCharacter());
    d.machine.SetTrigger("Attack");
    // GetBool also reads triggers, which is how the tests tell a pending trigger from a spent one.
    EXPECT_TRUE(d.machine.GetBool("Attack"));
    d.Step(kFrame);
    ASSERT_EQ(d.State(0), "Attack");
    EXPECT_FALSE(d.machine.GetBool("Attack"));
    // Back in Idle, a trigger that was still set would start the attack again on the next frame.
    // Staying in Idle for a second shows that the transition used it up.
    d.machine.Play("Idle");
    d.Run(1.0, kFrame);
    EXPECT_EQ(d.State(0), "Idle");
    EXPECT_EQ(d.Count("AttackKick"), 0);
}

TEST(AnimatorStateMachine, ResetTriggerPreventsTheTransition) {
    Driver d(TestCharacter());
    d.machine.SetTrigger("Attack");
    // A trigger does nothing until an update looks at it, so one cleared before that leaves no
    // trace.
    d.machine.ResetTrigger("Attack");
    d.Run(1.0, kFrame);
    EXPECT_EQ(d.State(0), "Idle");
    EXPECT_EQ(d.Count("AttackKick"), 0);
}

TEST(AnimatorStateMachine, SpeedParameterAndOverallSpeedScaleTheTimeToTheEvent) {
    struct Case {
        float attackSpeed;
        float overall;
        double eventAt;
    };
    // The event time is 0.35 s divided by the product of both speeds: 2 and 2 give 0.35 / 4 =
    // 0.0875, and 0.5 gives 0.7. The slowest case still fits into the one second that is run.
    const Case cases[] = {{1, 1, 0.35}, {2, 1, 0.175}, {1, 2, 0.175}, {2, 2, 0.0875}, {0.5f, 1, 0.7}};
    const float dt = 0.001f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "AttackSpeed " << c.attackSpeed << ", speed " << c.overall);
        Driver d(TestCharacter());
        d.machine.SetFloat("AttackSpeed", c.attackSpeed);
        d.machine.SetSpeed(c.overall);
        d.machine.Play("Attack");
        d.Run(1.0, dt);
        ASSERT_EQ(d.Count("AttackKick"), 1);
        // The 1e-4 allows for the rounding built up over many float steps of 1 ms; beyond that,
        // the event may be at most one frame late.
        EXPECT_GE(d.events[0].first, c.eventAt - 1e-4);
        EXPECT_LT(d.events[0].first, c.eventAt + dt + 1e-4);
    }
}

TEST(AnimatorStateMachine, ConditionsCompareTheParameters) {
    struct Case {
        const char* param;  // declaration of parameter "P"
        const char* condition;
        std::function<void(AnimatorStateMachine&)> set;
        bool leaves;
    };
    // The value is captured by copy because the returned lambda is called long after the factory
    // has returned.
    auto b = [](bool v) { return [v](AnimatorStateMachine& m) { m.SetBool("P", v); }; };
    auto i = [](int v) { return [v](AnimatorStateMachine& m) { m.SetInteger("P", v); }; };
    auto f = [](float v) { return [v](AnimatorStateMachine& m) { m.SetFloat("P", v); }; };
    auto none = [](AnimatorStateMachine&) {};
    // Rows with equal values fix Greater and Less as strict comparisons. The 0.1 threshold against
    // 0.1f is the delicate one: widened to double, 0.1f is slightly above 0.1, so the comparison
    // has to be made in float precision for the state to stay. Rows using none check that the
    // declared default, or false when there is none, is what the condition sees.
    const Case cases[] = {
        {R"("type": "bool")", R"("mode": "If")", b(true), true},
        {R"("type": "bool")", R"("mode": "If")", none, false},
        {R"("type": "bool")", R"("mode": "IfNot")", none, true},
        {R"("type": "bool", "default": true)", R"("mode": "IfNot")", none, false},
        {R"("type": "bool", "default": true)", R"("mode": "IfNot")", b(false), true},
        {R"("type": "trigger")", R"("mode": "If")", [](AnimatorStateMachine& m) { m.SetTrigger("P"); }, true},
        {R"("type": "int")", R"("mode": "Greater", "value": 2)", i(3), true},
        {R"("type": "int")", R"("mode": "Greater", "value": 2)", i(2), false},
        {R"("type": "int")", R"("mode": "Less", "value": 2)", i(1), true},
        {R"("type": "int")", R"("mode": "Less", "value": 2)", i(2), false},
        {R"("type": "int")", R"("mode": "Equals", "value": 2)", i(2), true},
        {R"("type": "int")", R"("mode": "Equals", "value": 2)", i(3), false},
        {R"("type": "int", "default": 2)", R"("mode": "NotEqual", "value": 2)", none, false},
        {R"("type": "int", "default": 2)", R"("mode": "NotEqual", "value": 2)", i(-1), true},
        {R"("type": "float")", R"("mode": "Greater", "value": 0.1)", f(0.2f), true},
        {R"("type": "float")", R"("mode": "Greater", "value": 0.1)", f(0.1f), false},
        {R"("type": "float", "default": 5)", R"("mode": "Less", "value": 0.1)", none, false},
        {R"("type": "float", "default": 5)", R"("mode": "Less", "value": 0.1)", f(0.05f), true},
    };
    for (const auto& c : cases) {
        // Both states loop and neither has a "next", so the condition under test is the one thing
        // that can move the machine.
        std::string json = std::string(R"({ "parameters": [ { "name": "P", )") + c.param +
                           R"( } ], "layers": [ { "name": "Base", "states": [
              { "name": "From", "length": 1, "loop": true }, { "name": "To", "length": 1, "loop": true } ],
              "transitions": [ { "from": "From", "to": "To", "conditions": [ { "param": "P", )" +
                           c.condition + " } ] } ] } ] }";
        SCOPED_TRACE(testing::Message() << c.param << " / " << c.condition);
        Driver d(Inline(json));
        c.set(d.machine);
        d.Step(kFrame);
        EXPECT_EQ(d.State(0), c.leaves ? "To" : "From");
    }
}

TEST(AnimatorStateMachine, IdsReachTheSameParametersAsNames) {
    Driver d(TestCharacter());
    const int isMoving = AnimatorStateMachine::StringToHash("IsMoving");
    d.machine.SetBool(isMoving, true);
    EXPECT_TRUE(d.machine.GetBool("IsMoving"));
    EXPECT_TRUE(d.machine.GetBool(isMoving));
    d.Step(kFrame);
    EXPECT_EQ(d.State(0), "Run");

    d.machine.SetInteger(AnimatorStateMachine::StringToHash("Weapon"), 2);
    EXPECT_EQ(d.machine.GetInteger("Weapon"), 2);
    d.machine.SetFloat(AnimatorStateMachine::StringToHash("Speed"), 1.5f);
    EXPECT_FLOAT_EQ(d.machine.GetFloat(AnimatorStateMachine::StringToHash("Speed")), 1.5f);
    d.machine.SetTrigger(AnimatorStateMachine::StringToHash("Die"));
    EXPECT_TRUE(d.machine.GetBool("Die"));
    // The trigger is set and cleared by id but read by name, so both forms have to reach the same
    // stored value.
    d.machine.ResetTrigger(AnimatorStateMachine::StringToHash("Die"));
    EXPECT_FALSE(d.machine.GetBool("Die"));
}

TEST(AnimatorStateMachine, AnyStateTransitionLeavesAnyStateButDoesNotRestartItsTarget) {
    Driver d(TestCharacter());
    d.machine.SetBool("IsMoving", true);
    d.Run(0.3, kFrame);
    ASSERT_EQ(d.State(0), "Run");
    // Any-state transitions are checked first: Die wins over Attack, which stays set.
    d.machine.SetTrigger("Attack");
    d.machine.SetTrigger("Die");
    d.Step(kFrame);
    EXPECT_EQ(d.State(0), "Death");
    EXPECT_TRUE(d.machine.GetBool("Attack"));
    d.Run(1.0, kFrame);
    float before = d.machine.GetCurrentStateInfo(0).normalizedTime;
    // Death is already playing and the transition does not allow itself as a target. The position
    // therefore has to keep growing, where a restart would put it back near 0.
    d.machine.SetTrigger("Die");
    d.Step(kFrame);
    EXPECT_GT(d.machine.GetCurrentStateInfo(0).normalizedTime, before);
    EXPECT_TRUE(d.machine.GetBool("Die"));  // not spent, as nothing took it
}

TEST(AnimatorStateMachine, NonLoopingStateHoldsAtItsEnd) {
    Driver d(TestCharacter());
    d.machine.Play("Death");
    // Death is 1.6 s long, so its end event is not due yet; the next run goes well past it.
    d.Run(1.5, kFrame);
    EXPECT_EQ(d.Count("OnDeathEnd"), 0);
    d.Run(5.0, kFrame);
    EXPECT_EQ(d.Count("OnDeathEnd"), 1);  // an event at the very end fires once
    auto info = d.machine.GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Death"));
    // Tested as at least 1, which leaves open whether the position stops at the end or keeps
    // counting.
    EXPECT_GE(info.normalizedTime, 1.0f);
    // The state is already past its end, so a further long step must not count as reaching the end
    // again.
    d.Step(10.0f);
    EXPECT_EQ(d.Count("OnDeathEnd"), 1);
}

// The two any-state transitions differ on purpose: Heal excludes Death and may not restart itself,
// while Flinch may interrupt itself.
const char* kExcept = R"({ "parameters": [ { "name": "IsHealing", "type": "bool" }, { "name": "Hit", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Idle", "length": 2, "loop": true }, { "name": "Heal", "length": 2, "loop": true },
    { "name": "Death", "length": 2 }, { "name": "Flinch", "length": 0.5, "next": "Idle" } ],
  "transitions": [
    { "from": "Any", "to": "Heal", "except": [ "Death" ], "conditions": [ { "param": "IsHealing", "mode": "If" } ] },
    { "from": "Any", "to": "Flinch", "allowSelf": true, "conditions": [ { "param": "Hit", "mode": "If" } ] } ] } ] })";

TEST(AnimatorStateMachine, AnyStateTransitionHonoursExceptAndAllowSelf) {
    Driver d(Inline(kExcept));
    d.machine.Play("Death");
    d.machine.SetBool("IsHealing", true);
    d.Step(kFrame);
    EXPECT_EQ(d.State(0), "Death");
    // IsHealing is still true, so going to Heal from here shows that the "except" entry held the
    // machine in Death, and not an unmet condition.
    d.machine.Play("Idle");
    d.Step(kFrame);
    EXPECT_EQ(d.State(0), "Heal");

    // Heal can also be reached from Flinch, so the flag has to be cleared or it would compete with
    // the hits tested below.
    d.machine.SetBool("IsHealing", false);
    d.machine.SetTrigger("Hit");
    d.Step(kFrame);
    ASSERT_EQ(d.State(0), "Flinch");
    d.Step(0.2f);
    d.machine.SetTrigger("Hit");  // a second hit restarts the flinch
    d.Step(0.1f);
    EXPECT_EQ(d.State(0), "Flinch");
    // The restart comes first and the whole 0.1 s is then spent in the new pass, giving 0.2.
    // Without a restart the position would be (1/60 + 0.2 + 0.1) / 0.5, about 0.63.
    EXPECT_NEAR(d.machine.GetCurrentStateInfo(0).normalizedTime, 0.1f / 0.5f, 1e-5);
}

// A leads to B through "next" alone, while Hold and Cycle leave at half their length and need Go
// as well. These two differ in looping, which decides whether a missed exit point comes round
// again.
const char* kExitTimes = R"({ "parameters": [ { "name": "Go", "type": "bool" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "A", "length": 1, "events": [ { "time": 1, "method": "EndA" } ], "next": "B" },
    { "name": "B", "length": 1, "loop": true,
      "events": [ { "time": 0, "method": "StartB" }, { "time": 0.25, "method": "QuarterB" } ] },
    { "name": "Hold", "length": 1 },
    { "name": "Cycle", "length": 1, "loop": true },
    { "name": "Done", "length": 1, "loop": true } ],
  "transitions": [
    { "from": "Hold", "to": "Done", "exitTime": 0.5, "conditions": [ { "param": "Go", "mode": "If" } ] },
    { "from": "Cycle", "to": "Done", "exitTime": 0.5, "conditions": [ { "param": "Go", "mode": "If" } ] } ] } ] })";

TEST(AnimatorStateMachine, ExitTimeSwitchCarriesTheRestOfTheFrameIntoTheNextState) {
    Driver d(Inline(kExitTimes));
    // A uses the first second and fires EndA at its end. The remaining 0.5 s is played in B, where
    // it crosses the events at 0 and 0.25 s.
    d.Step(1.5f);
    EXPECT_EQ(d.Methods(), (std::vector<std::string>{"EndA", "StartB", "QuarterB"}));
    auto info = d.machine.GetCurrentStateInfo(0);
    EXPECT_EQ(info.name, "B");
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5);
}

TEST(AnimatorStateMachine, ExitTimeTransitionWaitsForItsConditions) {
    // A non-looping state that reached its exit time leaves as soon as the condition holds.
    Driver hold(Inline(kExitTimes));
    hold.machine.Play("Hold");
    hold.Run(2.0, 0.1f);
    EXPECT_EQ(hold.State(0), "Hold");
    hold.machine.SetBool("Go", true);
    hold.Step(0.1f);
    EXPECT_EQ(hold.State(0), "Done");
    // The exit point was passed long ago, so the switch happens at the start of the update and the
    // full 0.1 s goes to Done.
    EXPECT_NEAR(hold.machine.GetCurrentStateInfo(0).normalizedTime, 0.1f, 1e-5);

    // A looping state waits for the exit point of its next loop, and leaves exactly there.
    Driver cycle(Inline(kExitTimes));
    cycle.machine.Play("Cycle");
    cycle.Run(0.6, 0.1f);
    // The condition comes true at 0.6, just after the exit point at 0.5, so the next chance is at
    // 1.5.
    cycle.machine.SetBool("Go", true);
    cycle.Run(0.8, 0.1f);  // up to 1.4
    EXPECT_EQ(cycle.State(0), "Cycle");
    cycle.Step(0.15f);  // crosses 1.5
    EXPECT_EQ(cycle.State(0), "Done");
    // The step ends at 1.55, so 0.05 s is left for Done.
    EXPECT_NEAR(cycle.machine.GetCurrentStateInfo(0).normalizedTime, 0.05f, 1e-4);
}

TEST(AnimatorStateMachine, ZeroLengthStateIsDoneOnItsFirstUpdate) {
    Driver d(Inline(R"({ "layers": [ { "name": "Base", "states": [
        { "name": "Idle", "length": 2, "loop": true },
        { "name": "Flash", "length": 0, "events": [ { "time": 0, "method": "Blip" } ], "next": "Idle" },
        { "name": "Empty", "length": 0 } ] } ] })"));
    d.machine.Play("Empty");
    // With a length of 0 the position cannot be found by division: it reads 0 until the first
    // update and 1 after it.
    EXPECT_FLOAT_EQ(d.machine.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    d.Step(kFrame);
    EXPECT_FLOAT_EQ(d.machine.GetCurrentStateInfo(0).normalizedTime, 1.0f);

    d.machine.Play("Flash");
    // Flash takes no time yet still has to fire its event. The whole 0.5 s then goes to Idle,
    // which is 2 s long, hence 0.25.
    d.Step(0.5f);
    EXPECT_EQ(d.Methods(), std::vector<std::string>{"Blip"});
    auto info = d.machine.GetCurrentStateInfo(0);
    EXPECT_EQ(info.name, "Idle");
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5);
}

TEST(AnimatorStateMachine, RingOfTimelessTransitionsWarnsOnceAndStops) {
    LogCapture log;
    // Each state ends the moment it is entered and leads to the other, so no time is ever used up
    // and an update would not finish without a limit on transitions.
    Driver d(Inline(R"({ "layers": [ { "name": "Base", "states": [
        { "name": "Ping", "length": 0, "next": "Pong" }, { "name": "Pong", "length": 0, "next": "Ping" } ] } ] })"));
    d.Step(kFrame);
    // This update runs into the limit again, but the warning must not be repeated, or such a
    // controller would fill the log on each frame.
    d.Step(kFrame);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("layer \"Base\": stopped after 32 transitions in one update"));
}

TEST(AnimatorStateMachine, UpdateWithoutTimeChangesNothing) {
    Driver d(TestCharacter());
    d.machine.SetTrigger("Attack");
    // With no time to spend, the update must not look at transitions either; otherwise the trigger
    // would be used up here.
    d.Step(0.0f);
    d.machine.SetSpeed(0.0f);
    // Speed 0 turns a full second into no time at all, so it has to behave like the zero step
    // above.
    d.Step(1.0f);
    EXPECT_EQ(d.State(0), "Idle");
    EXPECT_FLOAT_EQ(d.machine.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(d.machine.GetBool("Attack"));
    d.machine.SetSpeed(1.0f);
    // The trigger outlasted both empty updates and takes effect as soon as time passes again.
    d.Step(kFrame);
    EXPECT_EQ(d.State(0), "Attack");
}

TEST(AnimatorStateMachine, UnknownNamesWarnAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(AnimatorStateMachine&)> call;
        std::string warning;
    };
    const std::string prefix = "Animator \"Fighter\": ";
    const Case cases[] = {
        {"SetBool unknown", [](auto& m) { m.SetBool("IsFlying", true); }, "SetBool: no parameter \"IsFlying\""},
        {"SetFloat unknown id", [](auto& m) { m.SetFloat(12345, 1.0f); }, "SetFloat: no parameter with id 12345"},
        {"SetTrigger on a bool", [](auto& m) { m.SetTrigger("IsMoving"); },
         "SetTrigger: parameter \"IsMoving\" is a bool, not a trigger"},
        {"SetInteger on a float", [](auto& m) { m.SetInteger("Speed", 3); },
         "SetInteger: parameter \"Speed\" is a float, not an int"},
        {"GetFloat unknown", [](auto& m) { EXPECT_EQ(m.GetFloat("Nope"), 0.0f); }, "GetFloat: no parameter \"Nope\""},
        {"Play unknown", [](auto& m) { m.Play("Fly"); }, "Play: no state \"Fly\" on any layer"},
        {"Play on the wrong layer", [](auto& m) { m.Play("Shoot", 0); }, "Play: no state \"Shoot\" on layer \"Base\""},
        {"Play on no layer", [](auto& m) { m.Play("Idle", 5); }, "Play \"Idle\": no layer 5"},
        {"Play unknown id", [](auto& m) { m.Play(77); }, "Play: no state id 77 on any layer"},
        {"state of no layer", [](auto& m) { EXPECT_EQ(m.GetCurrentStateInfo(3).name, ""); },
         "GetCurrentStateInfo: no layer 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatorStateMachine m(TestCharacter());
        m.SetDebugName("Fighter");
        // Moves the machine out of its default state first, so that a call which wrongly reset it
        // would show up as Idle in place of Run.
        m.SetBool("IsMoving", true);
        m.Update(kFrame, {});
        // Created after the setup and read before the closing queries, so the single expected line
        // has to come from the call under test.
        LogCapture log;
        c.call(m);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.lines()[0].text, prefix + c.warning);
        EXPECT_EQ(m.GetCurrentStateInfo(0).name, "Run");
        EXPECT_EQ(m.GetCurrentStateInfo(1).name, "Empty");
        EXPECT_TRUE(m.GetBool("IsMoving"));
        // Covers the rejected SetInteger on Speed: a call of the wrong type must not write a
        // converted value.
        EXPECT_FLOAT_EQ(m.GetFloat("Speed"), 0.0f);
        EXPECT_FALSE(m.GetBool("Die"));
    }
}

TEST(AnimatorStateMachine, EventHandlerMayPlayOrDestroyTheMachine) {
    auto controller = TestCharacter();
    AnimatorStateMachine m(controller);
    m.Play("Attack");
    // The kick at 0.35 s falls inside this step. The state chosen by the handler has to stand once
    // Update returns, so the update must not write its own result over it afterwards.
    m.Update(0.5f, [&](const AnimationEventCall& call) {
        if (call.method == "AttackKick") m.Play("Death");
    });
    EXPECT_EQ(m.GetCurrentStateInfo(0).name, "Death");

    auto owned = std::make_unique<AnimatorStateMachine>(controller);
    owned->Play("Bat_Swing");
    std::vector<std::string> seen;
    // The first call destroys the machine, yet the other two events must still arrive. Update
    // therefore has to gather its events and be done with its members before it calls the handler.
    // The later resets act on an empty pointer and do nothing.
    owned->Update(1.0f, [&](const AnimationEventCall& call) {
        seen.push_back(call.method);
        owned.reset();  // the first handler destroys the animator's object
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"BateoStart", "BateoHit", "BateoFinish"}));
}

TEST(AnimatorStateMachine, ResetReturnsToTheAuthoredStart) {
    AnimatorStateMachine m(TestCharacter());
    m.SetBool("IsMoving", true);
    m.SetInteger("Weapon", 2);
    m.SetFloat("AttackSpeed", 3.0f);
    m.SetTrigger("Attack");
    m.Play("Death");
    m.Play("Bat_Swing");
    // The calls above change one parameter of each type and the states of two layers. Reset has to
    // undo them at once, without an update.
    m.Reset();
    EXPECT_EQ(m.GetCurrentStateInfo(0).name, "Idle");
    EXPECT_FLOAT_EQ(m.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(m.GetCurrentStateInfo(2).name, "Empty");
    EXPECT_FALSE(m.GetBool("IsMoving"));
    EXPECT_EQ(m.GetInteger("Weapon"), 0);
    // Parameters go back to the defaults in the controller, which is 1 for AttackSpeed, and not
    // simply to zero.
    EXPECT_FLOAT_EQ(m.GetFloat("AttackSpeed"), 1.0f);
    EXPECT_FALSE(m.GetBool("Attack"));
}

TEST(AnimatorStateMachine, MachinesSharingAControllerKeepTheirOwnState) {
    auto controller = TestCharacter();
    // Both machines point to the same controller object. The flag is set on the first alone, so a
    // parameter value stored in the shared part would send the second to Run as well.
    Driver a(controller), b(controller);
    EXPECT_EQ(a.machine.controller(), b.machine.controller());
    a.machine.SetBool("IsMoving", true);
    a.Step(kFrame);
    b.Step(kFrame);
    EXPECT_EQ(a.State(0), "Run");
    EXPECT_EQ(b.State(0), "Idle");
}

}  // namespace
}  // namespace engine
