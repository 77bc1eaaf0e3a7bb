/*
 * Exercises a front that starts and stops coroutines without running them itself: it raises a
 * static event and leaves the work to the handlers. A start passes a RoutineStart by reference; a
 * handler takes the routine out of it, starts it on some component and stores the handle, which
 * the front then returns to the caller. The tests register handlers under the key "test" and read
 * the host's steps to see how far a routine got.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/core/CoroutineExtension.h"

using namespace engine;
using Brakka::Extensions::Coroutines::CoroutineExtension;

namespace {

// The recorded steps show progress: "first" is pushed as soon as the routine is started, "second"
// only after a frame has passed.
class RoutineHost : public Behaviour {
    PB_COMPONENT(RoutineHost)
public:
    std::vector<std::string> steps;
    Routine Steps() {
        steps.push_back("first");
        co_await NextFrame();
        steps.push_back("second");
    }
};
PB_REGISTER_COMPONENT(RoutineHost)

// Starts what the front is given on a host, as a routine manager would.
void StartOn(RoutineHost* host, CoroutineExtension::RoutineStart& start) {
    // Taking the routine empties the start, so a second handler gets nothing here and leaves the
    // handle as it is.
    if (auto routine = start.TakeRoutine()) start.handle = host->StartRoutine(std::move(*routine));
}

struct CoroutineExtensionTest : ::testing::Test {
    // Declared before the host, because members are initialised in order and the host is created
    // in this world.
    World world;
    RoutineHost* host = world.CreateGameObject("host")->AddComponent<RoutineHost>();
    // The events are static and outlive the fixture, while the handlers capture it or locals of a
    // test. Left registered, they would be called with dangling references in a later test.
    void TearDown() override {
        CoroutineExtension::OnRoutineManager.Remove("test");
        CoroutineExtension::OnRoutineLocal.Remove("test");
        CoroutineExtension::OnStopCoroutineBehaviour.Remove("test");
    }
};

}  // namespace

TEST_F(CoroutineExtensionTest, WithNoHandlerGivesNoHandleAndRunsNothing) {
    RoutineHandle h = CoroutineExtension::StartCoroutine(host->Steps());
    EXPECT_FALSE(h);
    RoutineHandle local = CoroutineExtension::StartCoroutine(host->Steps(), *host);
    EXPECT_FALSE(local);
    world.StepFrames(2);
    EXPECT_TRUE(host->steps.empty());
    CoroutineExtension::StopAllCoroutine(*host);  // raising with no handler is harmless
}

TEST_F(CoroutineExtensionTest, GivesTheHandleOfTheHandlerThatStartedIt) {
    CoroutineExtension::OnRoutineManager.Add("test", [this](CoroutineExtension::RoutineStart& s) { StartOn(host, s); });
    RoutineHandle h = CoroutineExtension::StartCoroutine(host->Steps());
    ASSERT_TRUE(h);
    EXPECT_TRUE(h.IsRunning());
    // The routine has already run up to its first wait when StartCoroutine returns, without a step
    // of the world.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"first"}));
    world.StepFrames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(CoroutineExtensionTest, LocalStartPassesTheComponentAndStopAllRaisesItsEvent) {
    std::vector<std::string> seen;
    CoroutineExtension::OnRoutineLocal.Add("test", [&](CoroutineExtension::RoutineStart& s, Behaviour& b) {
        seen.push_back("start on " + b.gameObject().name());
        if (auto routine = s.TakeRoutine()) s.handle = b.StartRoutine(std::move(*routine));
    });
    CoroutineExtension::OnStopCoroutineBehaviour.Add("test", [&](Behaviour& b) {
        seen.push_back("stop all on " + b.gameObject().name());
        b.StopAllRoutines();
    });
    RoutineHandle h = CoroutineExtension::StartCoroutine(host->Steps(), *host);
    EXPECT_TRUE(h.IsRunning());
    CoroutineExtension::StopAllCoroutine(*host);
    EXPECT_FALSE(h.IsRunning());
    world.StepFrames(2);
    // Two frames would have been enough for "second", so its absence shows that the routine was
    // really stopped.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"first"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"start on host", "stop all on host"}));
}

TEST_F(CoroutineExtensionTest, RoutineIsTakenOnceAndTheLastHandlerLeavesTheHandle) {
    // Starts as true so that the check below also fails if the second handler is never called.
    bool secondSawRoutine = true;
    CoroutineExtension::OnRoutineManager.Add("test", [this](CoroutineExtension::RoutineStart& s) { StartOn(host, s); });
    // Added under the same key, yet both handlers run, in the order they were added. This one
    // clears the handle, so the caller gets none although the routine was started.
    CoroutineExtension::OnRoutineManager.Add("test", [&](CoroutineExtension::RoutineStart& s) {
        secondSawRoutine = s.HasRoutine();
        s.handle = {};
    });
    RoutineHandle h = CoroutineExtension::StartCoroutine(host->Steps());
    EXPECT_FALSE(secondSawRoutine);
    EXPECT_FALSE(h);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"first"}));  // started once
    CoroutineExtension::OnRoutineManager.Remove("test");
}

TEST_F(CoroutineExtensionTest, HandlerOfADestroyedReceiverIsSkipped) {
    auto* manager = world.CreateGameObject("manager")->AddComponent<RoutineHost>();
    // The last argument ties the handler to the manager. The handler itself works on the host,
    // which stays alive, so an empty step list can only mean that it was skipped.
    CoroutineExtension::OnRoutineManager.Add(
        "test", [this](CoroutineExtension::RoutineStart& s) { StartOn(host, s); }, manager);
    world.Destroy(&manager->gameObject());
    world.StepFrames(1);
    EXPECT_FALSE(CoroutineExtension::StartCoroutine(host->Steps()));
    EXPECT_TRUE(host->steps.empty());
}
