/*
 * Pins down in which frame, and in which order, the routines and timed calls of a Behaviour run.
 * Routines on the fixture's `runner` append text to `steps`, often with the frame number, so a
 * resumption in the wrong frame shows up as a wrong entry. `Orderer` components write to one
 * shared `order` list instead, to compare across objects. World time moves only when a test calls
 * Step, StepFrames or RunFor; between those calls, only the part of a routine before its first
 * wait runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
    PB_COMPONENT(Runner)
public:
    std::vector<std::string> steps;
    int ticks = 0;

    Routine Counting(int waits) {
        // Runs within the call that starts the routine, before any wait. With `waits` at 0 the
        // loop is skipped and "end" follows at once.
        steps.push_back("begin");
        for (int i = 0; i < waits; ++i) {
            co_await NextFrame();
            steps.push_back("frame " + std::to_string(Time::frameCount()));
        }
        steps.push_back("end");
    }
    Routine Timed(double seconds, bool real) {
        steps.push_back("start");
        // `real` picks the clock: RealSeconds goes on while the time scale is 0, Seconds stands
        // still.
        if (real) co_await RealSeconds(seconds);
        else co_await Seconds(seconds);
        steps.push_back("resumed at " + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        steps.push_back("outer begin");
        co_await Counting(2);
        steps.push_back("outer end");
    }
    Routine WaitForFlag(bool* flag) {
        // The condition reads the caller's variable through the pointer, so that variable must
        // outlive the wait.
        co_await Until([flag] { return *flag; });
        steps.push_back("flag seen");
    }
    Routine EndOfFrameWait() {
        co_await EndOfFrame();
        steps.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    void Tick() { ++ticks; }
    void Other() { steps.push_back("other"); }
};
PB_REGISTER_COMPONENT(Runner)

// Records the order of resumptions across several components.
std::vector<std::string> order;
class Orderer : public Behaviour {
    PB_COMPONENT(Orderer)
public:
    // The label is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first suspension.
    Routine After(double s, std::string label) {
        co_await Seconds(s);
        order.push_back(label);
    }
    void Called() { order.push_back("invoke " + gameObject().name()); }
};
PB_REGISTER_COMPONENT(Orderer)

struct BehaviourTest : ::testing::Test {
    World world;
    // Must stay declared after `world`, because members are initialised in declaration order and
    // this one uses the world.
    Runner* runner = world.CreateGameObject("runner")->AddComponent<Runner>();
};

}  // namespace

TEST_F(BehaviourTest, RoutineRunsSynchronouslyToItsFirstWait) {
    runner->StartRoutine(runner->Counting(2));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
    world.Step(1.0f / 60);  // frame 1: a wait started outside any frame resumes in the first frame
    world.Step(1.0f / 60);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "frame 1", "frame 2", "end"}));
}

TEST_F(BehaviourTest, AWaitNeverResumesInTheFrameItStarted) {
    // Uses up frame 1, so that the wait below starts inside frame 2, during an Update, and not
    // outside any frame as in the test above.
    world.Step(1.0f / 60);
    struct Starter : Behaviour {
        const ComponentType& Type() const override {
            static const ComponentType t = [] {
                ComponentType c;
                c.name = "Starter";
                c.isBehaviour = true;
                c.hasUpdate = true;
                return c;
            }();
            return t;
        }
        Runner* r = nullptr;
        bool done = false;
        void Update() override {
            // `done` limits this to one start; without it frame 3 would start a second routine and
            // add another "start" entry.
            if (!done) r->StartRoutine(r->Timed(0, false));
            done = true;
        }
    };
    // `r` is filled in after the component is added but before the Step whose Update reads it.
    auto* s = static_cast<Starter*>(world.CreateGameObject("s")->AddComponent(std::make_unique<Starter>()));
    s->r = runner;
    world.Step(1.0f / 60);  // frame 2: s starts, and its Update starts the routine with a 0 s wait
    // Even a wait of 0 s does not continue in the frame that started it.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start"}));
    world.Step(1.0f / 60);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start", "resumed at 3"}));
}

TEST_F(BehaviourTest, DeactivationStopsRoutinesForGood) {
    runner->StartRoutine(runner->Counting(5));
    world.Step(1.0f / 60);
    // Switching the object off ends the routine after its first resumption, and switching it on
    // again does not bring it back, so the other four waits never finish.
    runner->gameObject().SetActive(false);
    runner->gameObject().SetActive(true);
    world.StepFrames(10);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "frame 1"}));
}

TEST_F(BehaviourTest, StopAllRoutinesStopsOnlyThisComponentsRoutines) {
    Runner* other = world.CreateGameObject("other")->AddComponent<Runner>();
    runner->StartRoutine(runner->Counting(3));
    other->StartRoutine(other->Counting(1));
    runner->StopAllRoutines();
    world.StepFrames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
    // The other runner waits only once, so three frames are more than enough for it to finish.
    EXPECT_EQ(other->steps.back(), "end");
}

TEST_F(BehaviourTest, StopRoutineByHandle) {
    RoutineHandle h = runner->StartRoutine(runner->Counting(3));
    EXPECT_TRUE(h.IsRunning());
    runner->StopRoutine(h);
    // The handle can still be asked after the stop, and then reports that the routine is over.
    EXPECT_FALSE(h.IsRunning());
    world.StepFrames(3);
    EXPECT_EQ(runner->steps.size(), 1u);
}

TEST_F(BehaviourTest, AwaitedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    runner->StartRoutine(runner->Outer());
    // The inner routine waits twice and so ends in frame 2; both routines write to the same list,
    // which shows how they interleave.
    world.StepFrames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer begin", "begin", "frame 1", "frame 2", "end",
                                                      "outer end"}));
}

TEST_F(BehaviourTest, UntilAndEndOfFrameWaits) {
    bool flag = false;
    runner->StartRoutine(runner->WaitForFlag(&flag));
    world.StepFrames(3);
    EXPECT_TRUE(runner->steps.empty());
    flag = true;
    // Nobody tells the routine about the change; this step finds it by evaluating the condition
    // again.
    world.Step(1.0f / 60);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"flag seen"}));
    runner->steps.clear();
    world.Step(1.0f / 60);
    runner->StartRoutine(runner->EndOfFrameWait());
    world.Step(1.0f / 60);
    // Three, one and one frames have passed before the last step, so the end of the frame being
    // waited for is that of frame 6.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"end of frame 6"}));
}

TEST_F(BehaviourTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    Runner* real = world.CreateGameObject("real")->AddComponent<Runner>();
    runner->StartRoutine(runner->Timed(1.0, false));
    real->StartRoutine(real->Timed(1.0, true));
    // With the scale at 0 the real wait still ends after 1 s, at frame 60, while the scaled wait
    // keeps its full second to go.
    world.time().timeScale = 0;
    world.RunFor(2.0);
    EXPECT_EQ(runner->steps.size(), 1u) << "Seconds waits for scaled time";
    ASSERT_EQ(real->steps.size(), 2u) << "RealSeconds goes on in a pause";
    EXPECT_EQ(real->steps[1], "resumed at 60");
    world.time().timeScale = 1;
    world.RunFor(1.0);
    EXPECT_EQ(runner->steps.size(), 2u);
}

TEST_F(BehaviourTest, SecondsWaitResumesAtTheFirstFrameAtOrAfterItsTime) {
    runner->StartRoutine(runner->Timed(0.5, false));
    world.RunFor(1.0);
    // 0.5 s at 60 frames per second is frame 30.
    EXPECT_EQ(runner->steps.back(), "resumed at 30");
}

TEST_F(BehaviourTest, InvokeThenCancelInvoke) {
    // Both calls fall due at the same moment, so only the method pointer tells them apart when one
    // is cancelled.
    runner->Invoke(&Runner::Tick, 0.5f);
    runner->Invoke(&Runner::Other, 0.5f);
    EXPECT_TRUE(runner->IsInvoking(&Runner::Tick));
    world.RunFor(0.25);
    runner->CancelInvoke(&Runner::Tick);
    EXPECT_FALSE(runner->IsInvoking(&Runner::Tick));
    EXPECT_TRUE(runner->IsInvoking(&Runner::Other));
    world.RunFor(1.0);
    EXPECT_EQ(runner->ticks, 0);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"other"}));
}

TEST_F(BehaviourTest, InvokeRepeatingAndDeactivation) {
    runner->InvokeRepeating(&Runner::Tick, 0.1f, 0.1f);
    world.RunFor(0.5);
    int before = runner->ticks;
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. The fifth lies right at the end of the run,
    // where rounding decides, so four are enough.
    EXPECT_GE(before, 4);
    runner->gameObject().SetActive(false);  // timed calls go on while inactive
    world.RunFor(0.5);
    EXPECT_GT(runner->ticks, before + 3);
    // Without an argument this cancels the pending calls of every method of the component.
    runner->CancelInvoke();
    int stopped = runner->ticks;
    world.RunFor(0.5);
    EXPECT_EQ(runner->ticks, stopped);
}

TEST_F(BehaviourTest, TwoPendingCallsOfOneMethodBothRun) {
    runner->Invoke(&Runner::Tick, 0.3f);
    runner->Invoke(&Runner::Tick, 0.3f);
    // Equal method and equal due time do not merge the two requests.
    world.RunFor(0.5);
    EXPECT_EQ(runner->ticks, 2);
}

TEST_F(BehaviourTest, DestructionDropsRoutinesAndTimedCalls) {
    runner->StartRoutine(runner->Counting(10));
    runner->Invoke(&Runner::Tick, 0.1f);
    size_t before = world.runner().AliveCount();
    // Only the routine is counted here; the timed call has its own counter, checked below.
    EXPECT_EQ(before, 1u);
    world.Destroy(&runner->gameObject());
    // Destroy is deferred to the end of a frame, so this step is what makes it take effect.
    world.Step(1.0f / 60);
    EXPECT_EQ(world.runner().AliveCount(), 0u);
    EXPECT_EQ(world.runner().PendingTimedCalls(), 0u);
    world.RunFor(0.5);  // nothing touches the destroyed component
}

TEST_F(BehaviourTest, DueResumptionsRunInTheOrderTheyBecameDue) {
    order.clear();
    auto* a = world.CreateGameObject("a")->AddComponent<Orderer>();
    auto* b = world.CreateGameObject("b")->AddComponent<Orderer>();
    // One long frame covers all three due points; they still run by due time, then by scheduling.
    a->StartRoutine(a->After(0.2, "a 0.2"));
    b->StartRoutine(b->After(0.1, "b 0.1"));
    b->Invoke(&Orderer::Called, 0.15f);
    a->StartRoutine(a->After(0.1, "a 0.1"));
    world.Step(0.3f);
    // "b 0.1" comes before "a 0.1" because it was scheduled first, although object a is older. The
    // timed call at 0.15 s falls between the routines, so both kinds are ordered together.
    EXPECT_EQ(order, (std::vector<std::string>{"b 0.1", "a 0.1", "invoke b", "a 0.2"}));
}
