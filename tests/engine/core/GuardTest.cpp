/*
 * Checks that an exception thrown by game code is caught where the engine calls that code, is
 * logged with its owner, and does not stop the frame. `Faulty` throws from the different kinds of
 * callback, `ThrowingSystem` from one chosen stage of a world system, and `FrameCounter` counts
 * LateUpdate calls to show that frames went on. Each case gets a new world and a new log capture,
 * so a message cannot come from an earlier case. The last test calls Guard directly, for its
 * return value and for an object that dies during the call.
 */
#include "engine/core/Guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/MethodCall.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace guard_test {

// A script with a fault at every boundary a test asks for.
class Faulty : public Behaviour {
    PB_COMPONENT(Faulty)
public:
    // The names given here are the ones the log prints for a method pointer, and the ones a call
    // by name looks up. Undeclared is left out, so its failure is logged with the place that asked
    // for the call instead.
    void Describe(Fields& f) override {
        f.Method("RestoreColor", &Faulty::RestoreColor);
        f.Method("Explode", &Faulty::Explode);
    }
    void RestoreColor() { throw std::runtime_error("boom"); }
    void Undeclared() { throw std::runtime_error("boom"); }
    void Explode() { throw std::runtime_error("boom"); }
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    Routine Stumble() {
        // The wait moves the throw into a later resumption, out of reach of the code that started
        // the routine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine WaitBadly() {
        // Here the condition throws, not the routine's body, and the log line tells the two apart.
        co_await Until([]() -> bool { throw std::runtime_error("boom"); });
    }
    Task Trip() {
        co_await Yield();
        throw std::runtime_error("boom");
    }
};
PB_REGISTER_COMPONENT(Faulty)

// Counts the frames that went on to their last stage.
class FrameCounter : public Behaviour {
    PB_COMPONENT(FrameCounter)
public:
    void LateUpdate() override { ++frames; }
    int frames = 0;
};
PB_REGISTER_COMPONENT(FrameCounter)

// Throws at the stage it is told to.
struct ThrowingSystem : WorldSystem {
    explicit ThrowingSystem(World&) {}
    std::string stage;
    void Throw(const char* here) {
        // `stage` is a std::string, so this compares the text and not the pointers.
        if (stage == here) throw std::runtime_error("boom");
    }
    void OnFixedStep(float) override { Throw("OnFixedStep"); }
    void OnAdvance(float) override { Throw("OnAdvance"); }
    void OnDraw() override { Throw("OnDraw"); }
    void OnFrameEnd() override { Throw("OnFrameEnd"); }
};

}  // namespace guard_test

using guard_test::Faulty;

TEST(Guard, EveryBoundaryLogsItsOwnerAndTheFrameGoesOn) {
    struct Case {
        const char* what;
        std::function<void(World&, Faulty&)> arrange;
        // Compared as a part of the logged line, so the undeclared case can stop before the line
        // number, which would change with edits to the test.
        std::string line;  // what the failure line holds
    };
    const Case cases[] = {
        {"timed call of a declared method", [](World&, Faulty& f) { f.Invoke(&Faulty::RestoreColor, 0.1f); },
         "timed call Faulty::RestoreColor on \"Player\" failed: boom"},
        {"timed call of an undeclared method", [](World&, Faulty& f) { f.Invoke(&Faulty::Undeclared, 0.1f); },
         "timed call Faulty::(asked for at tests/engine/core/GuardTest.cpp:"},
        {"repeating timed call", [](World&, Faulty& f) { f.InvokeRepeating(&Faulty::RestoreColor, 0.1f, 0.1f); },
         "timed call Faulty::RestoreColor on \"Player\" failed: boom"},
        {"routine", [](World&, Faulty& f) { f.StartRoutine(f.Stumble()); },
         "routine of Faulty on \"Player\" failed: boom"},
        {"wait condition", [](World&, Faulty& f) { f.StartRoutine(f.WaitBadly()); },
         "wait condition in a routine of Faulty on \"Player\" failed: boom"},
        {"task", [](World&, Faulty& f) { f.Trip().Forget(); }, "task of Faulty on \"Player\" failed: boom"},
        {"call by name", [](World&, Faulty& f) { MethodCall{Ref<Object>(&f), "Explode", {}}.Invoke(); },
         "call Faulty::Explode on \"Player\" failed: boom"},
        {"contact",
         [](World& w, Faulty& f) {
             // Neither object is moved, so the two spheres overlap from the start and the trigger
             // fires without any motion; turning gravity off keeps the player there.
             f.gameObject().AddComponent<SphereCollider>()->SetIsTrigger(true);
             f.gameObject().AddComponent<Rigidbody>()->SetUseGravity(false);
             w.CreateGameObject("Wall")->AddComponent<SphereCollider>();
         },
         "contact Faulty::OnTriggerEnter on \"Player\" failed: boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        auto* faulty = world.CreateGameObject("Player")->AddComponent<Faulty>();
        auto* counter = world.CreateGameObject("Counter")->AddComponent<guard_test::FrameCounter>();
        // Made before the fault is arranged, because arranging it already runs game code up to the
        // first wait.
        LogCapture log;
        c.arrange(world, *faulty);
        // Thirty frames leave enough time for the calls delayed by 0.1 s to fall due.
        EXPECT_NO_THROW(world.StepFrames(30));
        EXPECT_EQ(counter->frames, 30) << "every frame ran to its end";
        EXPECT_TRUE(log.Contains(c.line)) << (log.lines().empty() ? "nothing logged" : log.lines().back().text);
        // At least one and not exactly one, since the repeating call can fail several times in the
        // run.
        EXPECT_GE(log.Count(LogLevel::Error), 1);
    }
}

TEST(Guard, EverySystemStageLogsTheSystemAndTheFrameGoesOn) {
    for (const char* stage : {"OnFixedStep", "OnAdvance", "OnDraw", "OnFrameEnd"}) {
        SCOPED_TRACE(stage);
        World world;
        // GetSystem returns a reference to the world's own instance, so the stage set here is what
        // the coming frames see.
        world.GetSystem<guard_test::ThrowingSystem>().stage = stage;
        auto* counter = world.CreateGameObject("Counter")->AddComponent<guard_test::FrameCounter>();
        LogCapture log;
        EXPECT_NO_THROW(world.StepFrames(3));
        // OnDraw and OnFrameEnd come after LateUpdate, so for those two it is the later frames in
        // this count that show the world kept running.
        EXPECT_EQ(counter->frames, 3);
        EXPECT_TRUE(log.Contains("guard_test::ThrowingSystem::" + std::string(stage) + " failed: boom"))
            << (log.lines().empty() ? "nothing logged" : log.lines().back().text);
    }
}

TEST(Guard, ACallThatDestroysItsOwnObjectBeforeThrowingIsStillNamedByItsType) {
    World world;
    GameObject* o = world.CreateGameObject("Player");
    auto* faulty = o->AddComponent<Faulty>();
    LogCapture log;
    // The call site is described while the component is still alive. By the time the exception is
    // caught the object is gone, so the type and method can be named but "Player" cannot.
    bool ran = Guard(CallSite("timed call", *faulty, "RestoreColor"), [&] {
        world.DestroyImmediate(o);
        throw std::runtime_error("boom");
    });
    // False tells the caller that the call threw; the line at the end checks that a normal return
    // gives true.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("timed call Faulty::RestoreColor on an object destroyed meanwhile failed: boom"));
    EXPECT_TRUE(Guard(CallSite({}, *world.CreateGameObject("Other")->AddComponent<Faulty>(), "Update"), [] {}));
}
