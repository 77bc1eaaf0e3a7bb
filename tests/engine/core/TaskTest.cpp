/*
 * Exercises coroutine tasks run by a world: when they start, which clock they wait on, and what
 * ends them. Worker's coroutines append to steps as they pass each point, so a test starts one,
 * advances the world by frames or seconds, and reads steps to see how far it got. A wait can be
 * cancelled through the token passed to it, while AliveCount tells whether the runner still holds
 * a task.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/CancellationToken.h"

using namespace engine;

namespace {

class Worker : public Behaviour {
    PB_COMPONENT(Worker)
public:
    std::vector<std::string> steps;
    CancellationTokenSource source;

    Task Steps(double delay, CancellationToken token) {
        steps.push_back("one");
        co_await Delay(delay, token);
        steps.push_back("two");
        co_await Delay(delay, token);
        steps.push_back("three");
    }
    Task RealSteps(double ms) {
        co_await DelayReal(ms);
        steps.push_back("real");
    }
    Task Child(CancellationToken token) {
        co_await Delay(0.1, token);
        steps.push_back("child done");
    }
    Task Parent(CancellationToken token) {
        steps.push_back("parent begin");
        // The child carries the token; Parent has no timed wait of its own, so cancelling reaches
        // it only through the awaited child.
        co_await Child(token);
        steps.push_back("parent end");
    }
    Task Loop(CancellationToken token) {
        while (true) {
            co_await Yield(token);
            steps.push_back("tick");
        }
    }
    Task SelfCancel() {
        source.Cancel();
        steps.push_back("after cancel");  // the running step finishes
        co_await Delay(0.1, source.Token());
        steps.push_back("never");
    }
    Task Failing() {
        // The yield puts the throw in a later frame, where no caller of Failing is left on the
        // stack to catch it.
        co_await Yield();
        throw std::runtime_error("bad step");
    }
};
PB_REGISTER_COMPONENT(Worker)

struct TaskTest : ::testing::Test {
    World world;
    // Built from world, so world must be declared first.
    Worker* worker = world.CreateGameObject("worker")->AddComponent<Worker>();
};

}  // namespace

TEST_F(TaskTest, RunsSynchronouslyToItsFirstWaitThenOnScaledTime) {
    worker->Steps(0.5, {}).Forget();
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"one"}));
    world.RunFor(0.5);
    EXPECT_EQ(worker->steps.size(), 2u);
    world.RunFor(0.5);
    EXPECT_EQ(worker->steps.size(), 3u);
}

TEST_F(TaskTest, CancelledMidWaitRunsNothingFurther) {
    CancellationTokenSource source;
    Task t = worker->Steps(0.5, source.Token());
    // At 0.6 s the first 0.5 s wait is over and the second, due at about 1.0 s, is still open.
    world.RunFor(0.6);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"one", "two"}));
    source.Cancel();
    // Cancel ends the waiting task at once, with no frame in between.
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(world.runner().AliveCount(), 0u);
    world.RunFor(2.0);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"one", "two"}));
}

TEST_F(TaskTest, AlreadyCancelledTokenEndsTheTaskAtItsFirstWait) {
    CancellationTokenSource source;
    source.Cancel();
    worker->Steps(0.1, source.Token()).Forget();
    world.RunFor(1.0);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"one"}));
}

TEST_F(TaskTest, CancellingOwnTokenWhileRunningStopsAtTheNextWaitThatHoldsIt) {
    worker->SelfCancel().Forget();
    world.RunFor(1.0);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"after cancel"}));
}

TEST_F(TaskTest, ReleasingASourceWithoutCancellingEndsNothing) {
    // The source is destroyed when the lambda returns, while the task still waits on its token.
    Task t = [&] {
        CancellationTokenSource temporary;
        return worker->Steps(0.1, temporary.Token());
    }();
    world.RunFor(0.5);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(worker->steps.size(), 3u);
}

TEST_F(TaskTest, OwnerDestructionDropsTheTask) {
    worker->Loop({}).Forget();
    world.StepFrames(3);
    EXPECT_EQ(worker->steps.size(), 3u);
    world.Destroy(&worker->gameObject());
    world.StepFrames(3);
    // The worker is gone with its object, so the test asks the runner rather than reading steps.
    EXPECT_EQ(world.runner().AliveCount(), 0u);
}

TEST_F(TaskTest, DeactivationDoesNotStopATask) {
    worker->Loop({}).Forget();
    worker->gameObject().SetActive(false);
    world.StepFrames(3);
    EXPECT_EQ(worker->steps.size(), 3u);
}

TEST_F(TaskTest, TimeScaleZeroFreezesDelayButNotDelayReal) {
    worker->Steps(1.0, {}).Forget();
    // RealSteps counts in milliseconds while Steps counts in seconds, so both ask for one second
    // here.
    worker->RealSteps(1000).Forget();
    world.time().timeScale = 0;
    world.RunFor(1.5);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"one", "real"}));
}

TEST_F(TaskTest, AwaitingATaskContinuesWhenItEnds) {
    worker->Parent({}).Forget();
    world.RunFor(0.5);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"parent begin", "child done", "parent end"}));
}

TEST_F(TaskTest, CancellingAnAwaitedTaskEndsItsAwaiterToo) {
    CancellationTokenSource source;
    Task parent = worker->Parent(source.Token());
    world.StepFrames(1);
    source.Cancel();
    world.RunFor(0.5);
    EXPECT_EQ(worker->steps, (std::vector<std::string>{"parent begin"}));
    EXPECT_TRUE(parent.IsDone());
}

TEST_F(TaskTest, AFailingTaskIsLoggedAndEnds) {
    LogCapture log;
    worker->Failing().Forget();
    world.StepFrames(2);
    EXPECT_TRUE(log.Contains("bad step"));
    EXPECT_EQ(world.runner().AliveCount(), 0u);
}

TEST_F(TaskTest, ManyWaitsOnOneLongLivedSourceDoNotPileUp) {
    CancellationTokenSource source;
    worker->Loop(source.Token()).Forget();
    // One yield per frame means 10,000 waits on the same token, yet only the latest is open when
    // Cancel comes.
    world.StepFrames(10000);
    EXPECT_EQ(worker->steps.size(), 10000u);
    source.Cancel();
    EXPECT_EQ(world.runner().AliveCount(), 0u);
}
