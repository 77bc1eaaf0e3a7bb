/*
 * Checks a cancellation source that can be restarted and the tasks that wait with its tokens.
 * CreateCancellationSource opens a period of work and sets a working flag, Destroy cancels the
 * current source and clears the flag, and converting the object to CancellationToken gives the
 * token of the latest source. The flag belongs to the object and not to one period, while a token
 * belongs to one source, so a task may be ended by either. Attacker owns a source, runs tasks with
 * it and logs their steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/routines/Task.h"
#include "game/core/TaskCancellationSource.h"

using namespace engine;
using Core::TaskCancellationSource;

namespace {

class Attacker : public Behaviour {
    PB_COMPONENT(Attacker)
public:
    TaskCancellationSource attackSource;
    std::vector<std::string> steps;
    int passes = 0;

    // Logs before the first wait, so a task given an already cancelled token still records its
    // start; the done entry appears only if the delay runs to its end. The name is taken by value
    // because it is used after the wait.
    Task WaitThen(std::string name, double seconds, CancellationToken token) {
        steps.push_back(name + " started");
        co_await Delay(seconds, token);
        steps.push_back(name + " done");
    }
    // A per-frame loop that also tests the shared flag at the top of each pass.
    Task Loop(CancellationToken token) {
        // The flag is read from the component when the loop resumes, so it also stops a loop whose
        // own token belongs to an earlier period.
        while (attackSource.IsTokenWorking()) {
            ++passes;
            co_await Yield(token);
        }
        steps.push_back("loop left");
    }
    // Ends waits that use this component's token even when another component started them.
    void OnDestroy() override { attackSource.Destroy(); }
};
PB_REGISTER_COMPONENT(Attacker)

struct TaskCancellationSourceTest : ::testing::Test {
    World world;
    Attacker* attacker = world.CreateGameObject("enemy")->AddComponent<Attacker>();
};

}  // namespace

TEST_F(TaskCancellationSourceTest, StatesAfterEachSequenceOfCalls) {
    struct Case {
        const char* calls;  // C = CreateCancellationSource, D = Destroy
        bool working;
        bool tokenCancelled;
        bool tokenCanBeCancelled;
    };
    const Case cases[] = {
        {"", false, false, false},      // never created: the empty token
        {"D", false, false, false},     // Destroy before any creation does nothing
        {"C", true, false, true},
        {"CD", false, true, true},      // stopped: the token of the cancelled source
        {"CDD", false, true, true},     // the second Destroy does nothing
        {"CC", true, false, true},
        {"CCD", false, true, true},
        {"CDC", true, false, true},     // working again with a fresh token
        {"CDCD", false, true, true},
        {"DC", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("calls \"") + c.calls + "\"");
        TaskCancellationSource source;
        for (const char* p = c.calls; *p; ++p) {
            if (*p == 'C') source.CreateCancellationSource();
            else source.Destroy();
        }
        CancellationToken token = source;
        EXPECT_EQ(source.IsTokenWorking(), c.working);
        EXPECT_EQ(token.IsCancellationRequested(), c.tokenCancelled);
        EXPECT_EQ(token.CanBeCanceled(), c.tokenCanBeCancelled);
    }
}

TEST_F(TaskCancellationSourceTest, DestroyEndsAWaitAtOnce) {
    attacker->attackSource.CreateCancellationSource();
    attacker->WaitThen("attack", 5, attacker->attackSource).Forget();
    world.RunFor(1);
    // Counted while the task waits, so the drop by exactly one shows that Destroy ended it without
    // a frame passing.
    size_t alive = world.runner().AliveCount();
    attacker->attackSource.Destroy();
    EXPECT_EQ(world.runner().AliveCount(), alive - 1);
    EXPECT_FALSE(attacker->attackSource.IsTokenWorking());
    world.RunFor(10);
    EXPECT_EQ(attacker->steps, (std::vector<std::string>{"attack started"}));
}

TEST_F(TaskCancellationSourceTest, CreatingAgainReleasesThePreviousSourceWithoutCancellingIt) {
    attacker->attackSource.CreateCancellationSource();
    attacker->WaitThen("first", 1, attacker->attackSource).Forget();
    attacker->attackSource.CreateCancellationSource();
    attacker->WaitThen("second", 1, attacker->attackSource).Forget();
    // Both waits are still pending after these frames, so Destroy cuts off the second; the first
    // finishes later because its released source was never cancelled.
    world.StepFrames(6);
    attacker->attackSource.Destroy();
    EXPECT_FALSE(attacker->attackSource.IsTokenWorking());
    world.RunFor(2);
    EXPECT_EQ(attacker->steps, (std::vector<std::string>{"first started", "second started", "first done"}));
}

TEST_F(TaskCancellationSourceTest, TokenTakenBeforeDestroyStaysCancelledAfterCreatingAgain) {
    attacker->attackSource.CreateCancellationSource();
    CancellationToken before = attacker->attackSource;
    attacker->attackSource.Destroy();
    attacker->attackSource.CreateCancellationSource();
    CancellationToken after = attacker->attackSource;
    EXPECT_TRUE(attacker->attackSource.IsTokenWorking());
    EXPECT_TRUE(before.IsCancellationRequested());
    EXPECT_FALSE(after.IsCancellationRequested());
    EXPECT_FALSE(before == after);

    // A wait started with the stale token ends at once; one with the new token runs.
    attacker->WaitThen("stale", 0.5, before).Forget();
    attacker->WaitThen("fresh", 0.5, after).Forget();
    world.RunFor(1);
    EXPECT_EQ(attacker->steps, (std::vector<std::string>{"stale started", "fresh started", "fresh done"}));
}

TEST_F(TaskCancellationSourceTest, LoopOfThePreviousPeriodLeavesAfterTheNextDestroy) {
    attacker->attackSource.CreateCancellationSource();
    attacker->Loop(attacker->attackSource).Forget();
    world.StepFrames(3);
    attacker->attackSource.CreateCancellationSource();  // the old loop's token is not cancelled
    world.StepFrames(3);
    // The first pass runs inside the call to Loop, then each of the six frames adds one: 1 + 3 + 3
    // = 7.
    EXPECT_EQ(attacker->passes, 7);
    attacker->attackSource.Destroy();  // cancels only the new source, but the flag is shared
    // The loop is still waiting in Yield after Destroy; it needs one frame to resume, see the
    // cleared flag and leave without another pass.
    world.StepFrames(1);
    EXPECT_EQ(attacker->passes, 7);
    EXPECT_EQ(attacker->steps, (std::vector<std::string>{"loop left"}));
}

TEST_F(TaskCancellationSourceTest, RoutinesFinishingDoNotClearTheFlag) {
    attacker->attackSource.CreateCancellationSource();
    attacker->WaitThen("heal", 0.1, attacker->attackSource).Forget();
    world.RunFor(0.5);
    EXPECT_EQ(attacker->steps.back(), "heal done");
    // The flag says that a period is open, not that a task is running, so it stays set until
    // Destroy.
    EXPECT_TRUE(attacker->attackSource.IsTokenWorking());
}

TEST_F(TaskCancellationSourceTest, OwnerDestroyingItsSourceOnDestructionEndsTasksOfOtherOwners) {
    // A task owned by another component still waits with this owner's token.
    auto* other = world.CreateGameObject("spawner")->AddComponent<Attacker>();
    attacker->attackSource.CreateCancellationSource();
    other->WaitThen("borrowed", 1, attacker->attackSource).Forget();
    world.Destroy(&attacker->gameObject());
    world.RunFor(2);
    EXPECT_EQ(other->steps, (std::vector<std::string>{"borrowed started"}));
}

TEST_F(TaskCancellationSourceTest, CopyNeverSharesAPeriodOfWork) {
    TaskCancellationSource working;
    working.CreateCancellationSource();
    // Copying gives a source in the never created state, so the two objects cannot cancel each
    // other's work.
    TaskCancellationSource copy = working;
    EXPECT_FALSE(copy.IsTokenWorking());
    EXPECT_FALSE(CancellationToken(copy).CanBeCanceled());

    TaskCancellationSource target;
    target.CreateCancellationSource();
    CancellationToken targetToken = target;
    // Assignment leaves the target's own period and token as they were, so tasks already waiting
    // with that token can still be cancelled through target.
    target = TaskCancellationSource();
    EXPECT_TRUE(target.IsTokenWorking());
    EXPECT_TRUE(CancellationToken(target) == targetToken);
    copy.Destroy();  // does not touch the original's source
    EXPECT_FALSE(CancellationToken(working).IsCancellationRequested());
}
