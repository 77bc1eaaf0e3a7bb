/*
 * Checks how PhysicsWorld finds, reports and ends contacts between colliders, and that a
 * simulation can be repeated exactly. A typical test builds its own World, puts a ContactLog on
 * the objects it watches, advances time and compares the logged strings in order. Time moves
 * either by frames and seconds, or through StepPhysics until a number of fixed steps has passed;
 * contacts are detected in those fixed steps, not when an object is created or changed. The layer
 * matrix is shared outside the World, so tests that alter it hold a guard that puts it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Writes down every contact callback its object gets, as "<kind> <phase> <other object>".
class ContactLog : public Behaviour {
    PB_COMPONENT(ContactLog)
public:
    // One string per enter or exit, in order of delivery. Tests compare the whole list, so a
    // doubled, missing or misplaced callback fails as surely as a wrong one.
    std::vector<std::string> events;
    // Trigger and collision stays share this counter. They are kept out of events because their
    // number depends on how long the test runs.
    int stays = 0;
    // Runs parallel to events: Note appends to both, so deltaTimes[i] belongs to events[i].
    std::vector<float> deltaTimes;
    // Filled by collision enters alone, so its indices do not match those of events once triggers
    // or exits are logged too.
    std::vector<Collision> collisions;  // copies of what enter handed over
    // Optional hook that lets a test act from inside the callback, for example to destroy objects
    // while contacts are being delivered.
    std::function<void(Collider&)> onTriggerEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("trigger enter", other);
        // The event is noted before the hook runs, so it is on record whatever the hook destroys.
        // Calling an empty std::function throws, hence the check.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { Note("trigger exit", other); }
    void OnCollisionEnter(Collision& c) override {
        Note("collision enter", *c.collider());
        collisions.push_back(c);
    }
    void OnCollisionStay(Collision&) override { ++stays; }
    void OnCollisionExit(Collision& c) override { Note("collision exit", *c.collider()); }

private:
    void Note(const char* what, Collider& other) {
        // The name is copied into the string, so the entry stays readable after the other object
        // has been destroyed.
        events.push_back(std::string(what) + " " + other.gameObject().name());
        // Has to be sampled here, inside the callback, because the test is about the value a
        // script sees during delivery.
        deltaTimes.push_back(Time::deltaTime());
    }
};
PB_REGISTER_COMPONENT(ContactLog)

using Events = std::vector<std::string>;

// Frames at 60 fps until the physics has stepped n more times.
void StepPhysics(World& world, int n) {
    // A frame of 1/60 s (about 0.0167) is shorter than the 0.02 s fixed step, so a frame runs one
    // step or none and the loop stops exactly on the target. In a new world the first step needs
    // two frames: 0.0167 is too little, 0.0333 is enough. Do not call this with timeScale 0: the
    // step count would stand still and the loop would not end.
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    uint64_t target = physics.stepCount() + static_cast<uint64_t>(n);
    while (physics.stepCount() < target) world.Step(1.0f / 60.0f);
}

// A solid sphere on a dynamic body. With gravity off it stays where it is put until a test gives
// it a velocity, so overlaps can be worked out from the start positions.
GameObject* MakeBall(World& world, const std::string& name, const Vector3& at, float radius = 0.5f) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    return o;
}

// A trigger box without a Rigidbody, so it relies on the other side having a body before a contact
// is reported. The size is the full edge length: {2, 2, 2} centred on z = 5 covers z from 4 to 6.
GameObject* MakeBoxVolume(World& world, const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
}

// Restores the layer matrix that a test changed.
struct LayerMatrixGuard {
    // Runs in the destructor so that the matrix is restored even when a failed ASSERT returns
    // early from the test; otherwise later tests in the same process would inherit the change.
    ~LayerMatrixGuard() { Layers::ResetToDefaults(); }
};

}  // namespace

// The volume covers z from 4 to 6 and the ball has radius 0.5, so at 5 units per second it touches
// at z = 3.5 after 0.7 s and is clear at z = 6.5 after 1.3 s. Three seconds leave ample time for a
// wrong second enter to show up.
TEST(PhysicsWorld, BodyPassingThroughATriggerEntersAndExitsOnce) {
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 5}, {2, 2, 2});
    auto* volumeLog = volume->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});

    world.RunFor(3.0);

    EXPECT_EQ(volumeLog->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(ballLog->events, (Events{"trigger enter Volume", "trigger exit Volume"}));
    // The overlap lasts about 0.6 s, or some 30 steps. Asking just for more than zero keeps the
    // test independent of the exact step in which the contact begins.
    EXPECT_GT(volumeLog->stays, 0);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().contactPairCount(), 0u);
}

// Two frames of 1/60 s give 0.0333 s, enough for one fixed step. The callback must read that
// step's 0.02 as Time::deltaTime, not the frame's 0.0167.
TEST(PhysicsWorld, ContactCallbacksReadTheFixedStepAsFrameTime) {
    World world;
    auto* log = MakeBoxVolume(world, "Volume", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
    MakeBall(world, "Ball", {0, 0, 0});
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(log->events, (Events{"trigger enter Ball"}));
    EXPECT_FLOAT_EQ(log->deltaTimes[0], 0.02f);
}

// Rule: a pair's exit is raised however one of its colliders stops taking part.
TEST(PhysicsWorld, ExitIsRaisedWhenEitherColliderStopsTakingPart) {
    // Each case ends the contact in a different way while both objects stay in place, so the exit
    // cannot come from the shapes moving apart.
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* volume, GameObject* ball)> end;
    };
    const Case cases[] = {
        {"volume collider disabled", [](World&, GameObject* v, GameObject*) { v->GetComponent<Collider>()->SetEnabled(false); }},
        {"ball collider disabled", [](World&, GameObject*, GameObject* b) { b->GetComponent<Collider>()->SetEnabled(false); }},
        {"ball deactivated", [](World&, GameObject*, GameObject* b) { b->SetActive(false); }},
        {"ball destroyed", [](World& w, GameObject*, GameObject* b) { w.Destroy(b); }},
        {"ball destroyed at once", [](World& w, GameObject*, GameObject* b) { w.DestroyImmediate(b); }},
        {"ball's collider destroyed", [](World& w, GameObject*, GameObject* b) { w.Destroy(b->GetComponent<Collider>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {4, 4, 4});
        auto* log = volume->AddComponent<ContactLog>();
        GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
        // The pair must be established before it is ended; the ASSERT below stops the case if
        // there is no enter to match.
        StepPhysics(world, 2);
        ASSERT_EQ(log->events, (Events{"trigger enter Ball"}));

        c.end(world, volume, ball);
        world.Step(1.0f / 60.0f);  // a deferred destruction happens at the end of this frame
        EXPECT_EQ(log->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
        // Further steps with the objects still overlapping in space would bring a new enter if the
        // ended pair, or a collider that no longer takes part, were picked up again.
        StepPhysics(world, 3);
        EXPECT_EQ(log->events.size(), 2u) << "no new enter after the exit";
        EXPECT_EQ(world.GetSystem<PhysicsWorld>().contactPairCount(), 0u);
    }
}

// No step runs between disabling the collider and the first check, so the exit has to be delivered
// from within SetEnabled(false). Enabling is not symmetric: the new enter comes out of the
// following step.
TEST(PhysicsWorld, ExitOnDisableIsDeliveredAtOnceAndReEnablingEntersAgain) {
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {4, 4, 4});
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    StepPhysics(world, 1);

    volume->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(ballLog->events, (Events{"trigger enter Volume", "trigger exit Volume"}));

    volume->GetComponent<Collider>()->SetEnabled(true);
    StepPhysics(world, 1);
    EXPECT_EQ(ballLog->events, (Events{"trigger enter Volume", "trigger exit Volume", "trigger enter Volume"}));
}

// The exit is delivered during SetActive(false), as no step follows it. The ball's own log keeps
// just its enter, so a script on a deactivated object cannot count on an exit for its cleanup.
TEST(PhysicsWorld, DeactivatedSideGetsNoCallbackButTheOtherDoes) {
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {4, 4, 4});
    auto* volumeLog = volume->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    StepPhysics(world, 1);
    ball->SetActive(false);
    EXPECT_EQ(volumeLog->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(ballLog->events, (Events{"trigger enter Volume"}));
}

TEST(PhysicsWorld, BodyWithTwoCollidersGivesTwoEnters) {
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 5}, {4, 4, 2});
    auto* volumeLog = volume->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    // Parented to the ball and given no Rigidbody of its own, which makes its collider part of the
    // ball's body.
    GameObject* arm = world.CreateGameObject("Arm", ball);
    arm->transform().SetLocalPosition({1, 0, 0});
    arm->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});

    world.RunFor(3.0);

    // The ball reaches further along z than the small arm, so it enters first and leaves last.
    EXPECT_EQ(volumeLog->events,
              (Events{"trigger enter Ball", "trigger enter Arm", "trigger exit Arm", "trigger exit Ball"}));
    // Both pairs reach the body's object: the arm's collider is part of the ball's body.
    EXPECT_EQ(ballLog->events,
              (Events{"trigger enter Volume", "trigger enter Volume", "trigger exit Volume", "trigger exit Volume"}));
}

// The wall spans z from 2 to 3, inside the sensor's radius of 3 but out of reach of the ball's own
// 0.5 sphere, so the ball's event can come from the sensor alone. The sensor also encloses the
// ball's collider, yet neither log shows it: colliders of one body do not form a pair.
TEST(PhysicsWorld, TriggerOnAChildOfABodyReportsToTheChildAndTheBodyObject) {
    World world;
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    GameObject* sensor = world.CreateGameObject("Sensor", ball);
    sensor->AddComponent<SphereCollider>()->SetRadius(3);
    sensor->GetComponent<SphereCollider>()->SetIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform().SetPosition({0, 0, 2.5f});
    wall->AddComponent<BoxCollider>();

    StepPhysics(world, 1);
    EXPECT_EQ(sensorLog->events, (Events{"trigger enter Wall"}));
    EXPECT_EQ(ballLog->events, (Events{"trigger enter Wall"}));
}

// The player's sphere begins at z = 3.5. A radius of 1 falls short of it, 5 covers it and 2 falls
// short again, so nothing but the radius decides whether they touch.
TEST(PhysicsWorld, GrowingATriggerSphereEntersAtTheNextStepAndShrinkingExits) {
    World world;
    GameObject* sensor = world.CreateGameObject("Sensor");
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(1);
    auto* log = sensor->AddComponent<ContactLog>();
    MakeBall(world, "Player", {0, 0, 4});
    StepPhysics(world, 3);
    ASSERT_TRUE(log->events.empty());

    sphere->SetRadius(5);
    EXPECT_TRUE(log->events.empty()) << "the new size waits for the next step";
    StepPhysics(world, 1);
    EXPECT_EQ(log->events, (Events{"trigger enter Player"}));

    sphere->SetRadius(2);
    StepPhysics(world, 1);
    EXPECT_EQ(log->events, (Events{"trigger enter Player", "trigger exit Player"}));
}

// The ground's top is at 0.5 and the unit box starts with its bottom at 0.5, so the two touch from
// the start. Changing the trigger flag closes the solid contact with a collision exit before the
// trigger enter opens; scripts that pair enters with exits rely on that order.
TEST(PhysicsWorld, TurningASolidColliderIntoATriggerSwapsItsCallbacks) {
    World world;
    GameObject* ground = world.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = world.CreateGameObject("Box");
    box->transform().SetPosition({0, 1.0f, 0});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    world.RunFor(0.5);
    ASSERT_EQ(groundLog->events, (Events{"collision enter Box"}));

    boxCollider->SetIsTrigger(true);  // it now falls through the ground
    // One step of falling moves the box about 0.004 units, so it still overlaps the ground when
    // the trigger pair is formed.
    StepPhysics(world, 1);
    EXPECT_EQ(groundLog->events, (Events{"collision enter Box", "collision exit Box", "trigger enter Box"}));
}

// The ball's centre drops from 2 to 0.5, so it lands at about sqrt(2 * 9.81 * 1.5) = 5.4 units per
// second. The two logs then show the same contact from both sides, with normal and relative
// velocity reversed.
TEST(PhysicsWorld, FallingBodyCollidesWithTheGroundAndBothSidesHearOfIt) {
    World world;
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->SetMass(2);
    auto* ballLog = ball->AddComponent<ContactLog>();

    world.RunFor(2.0);
    // A single enter and no exit after two seconds means that the contact was not broken and begun
    // again while the ball settled. These are ASSERTs because collisions[0] is read below and
    // exists only if an enter was logged.
    ASSERT_EQ(ballLog->events, (Events{"collision enter Ground"}));
    ASSERT_EQ(groundLog->events, (Events{"collision enter Ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "rests on the ground";

    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.gameObject(), ground);
    // The ground has no Rigidbody, so the collision names its object and transform but gives a
    // null body. A script must check for that.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), &ground->transform());
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.contacts()[0].normal.y, 1.0f, 1e-3f) << "points from the ground toward the ball";
    EXPECT_NEAR(hit.contacts()[0].point.y, 0.0f, 0.05f);
    EXPECT_LT(hit.relativeVelocity().y, -4.0f) << "the ball was falling into the ground";
    EXPECT_GT(hit.impulse().y, 0.0f);

    // Seen from the ground, the other side is the ball: the normal points down and the relative
    // velocity is positive.
    const Collision& seen = groundLog->collisions[0];
    EXPECT_EQ(seen.rigidbody(), ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(seen.contacts()[0].normal.y, -1.0f, 1e-3f);
    EXPECT_GT(seen.relativeVelocity().y, 4.0f);

    ball->transform().SetPosition({0, 5, 0});  // a script lifts it away
    StepPhysics(world, 1);
    EXPECT_EQ(ballLog->events, (Events{"collision enter Ground", "collision exit Ground"}));
}

// A pair is reported when one side is a trigger and the other has a body of either kind, or when
// both are solid and the body is dynamic. The sphere spans y from 1 to 2 inside a box that reaches
// up to 2, so the shapes overlap in all five cases and silence can come only from the rule.
TEST(PhysicsWorld, PairsWithoutAReportingBodyStayQuiet) {
    struct Case {
        const char* name;
        bool volumeIsTrigger;
        int otherBody;  // 0 none, 1 kinematic, 2 dynamic
        bool reported;
    };
    const Case cases[] = {
        {"static trigger and static collider", true, 0, false},
        {"static trigger and kinematic body", true, 1, true},
        {"static trigger and dynamic body", true, 2, true},
        {"static collider and kinematic body", false, 1, false},
        {"static collider and dynamic body", false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* volume = world.CreateGameObject("Volume");
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(c.volumeIsTrigger);
        auto* log = volume->AddComponent<ContactLog>();
        GameObject* other = world.CreateGameObject("Other");
        other->transform().SetPosition({0, 1.5f, 0});
        other->AddComponent<SphereCollider>();
        if (c.otherBody > 0) {
            auto* body = other->AddComponent<Rigidbody>();
            body->SetIsKinematic(c.otherBody == 1);
            body->SetUseGravity(false);
        }
        // Two steps give a contact the chance to be reported; the check then asks for any event,
        // since it is a trigger or a collision enter depending on the case.
        StepPhysics(world, 2);
        EXPECT_EQ(!log->events.empty(), c.reported);
    }
}

// The guard is declared before the World and so destroyed after it: the matrix goes back to its
// defaults once the simulation using it is gone.
TEST(PhysicsWorld, LayersThatDoNotCollideReportNothing) {
    LayerMatrixGuard guard;
    Layers::SetCollide(8, 9, false);
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {4, 4, 4});
    volume->SetLayer(8);
    auto* log = volume->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    ball->SetLayer(9);
    StepPhysics(world, 2);
    EXPECT_TRUE(log->events.empty());

    // Layer 8 still ignores 9, but 8 and 10 were left colliding, so the change alone lets the pair
    // through.
    ball->SetLayer(10);  // takes effect for contacts at the next step
    EXPECT_TRUE(log->events.empty());
    StepPhysics(world, 1);
    EXPECT_EQ(log->events, (Events{"trigger enter Ball"}));
}

// Neither side moves, so only the change of layer can end or begin the pair in the broadphase.
TEST(PhysicsWorld, ChangingLayerAtRunTimeEndsAndBeginsPairsOfObjectsStandingStill) {
    LayerMatrixGuard guard;
    // Turns off one combination. The layers (volume, ball) then run through (8, 10), (8, 9), (10,
    // 9) and (8, 9), giving enter, exit, enter and exit.
    Layers::SetCollide(8, 9, false);
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {4, 4, 4});
    volume->SetLayer(8);
    auto* log = volume->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    ball->SetLayer(10);
    StepPhysics(world, 2);
    EXPECT_EQ(log->events, (Events{"trigger enter Ball"}));
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    // The count covers the pair while it lasts and must fall back to zero after the layer change,
    // so a filtered pair is dropped and not just silenced.
    EXPECT_EQ(physics.contactPairCount(), 1u);

    ball->SetLayer(9);  // the body's side
    StepPhysics(world, 2);
    EXPECT_EQ(log->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(physics.contactPairCount(), 0u);

    volume->SetLayer(10);  // the trigger's side
    StepPhysics(world, 1);
    EXPECT_EQ(log->events, (Events{"trigger enter Ball", "trigger exit Ball", "trigger enter Ball"}));
    volume->SetLayer(8);
    StepPhysics(world, 1);
    EXPECT_EQ(log->events.back(), "trigger exit Ball");
    EXPECT_EQ(log->events.size(), 4u);
}

// Layers filter solid contacts as well as triggers. In one second the ball falls about 5 units,
// from 1 to roughly -4, whereas on the ground it would have stopped at 0.5.
TEST(PhysicsWorld, LayersThatDoNotCollidePassThroughEachOther) {
    LayerMatrixGuard guard;
    Layers::SetCollide(8, 9, false);
    World world;
    GameObject* ground = world.CreateGameObject("Ground");
    ground->SetLayer(8);
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* ball = world.CreateGameObject("Ball");
    ball->SetLayer(9);
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    world.RunFor(1.0);
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST(PhysicsWorld, ACallbackMayDestroyTheOtherSideOrItself) {
    World world;
    // The volume reaches 3 units each way, so both balls are inside from the start and both pairs
    // arise in the same step. They stand 2 apart with radius 0.5 and do not touch each other.
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {6, 6, 6});
    auto* log = volume->AddComponent<ContactLog>();
    MakeBall(world, "First", {-1, 0, 0});
    MakeBall(world, "Second", {1, 0, 0});
    // The first enter destroys both balls at once: the second enter must not reach a dead collider.
    log->onTriggerEnter = [&world](Collider&) {
        while (GameObject* o = world.Find("First")) world.DestroyImmediate(o);
        while (GameObject* o = world.Find("Second")) world.DestroyImmediate(o);
    };
    StepPhysics(world, 1);
    // The pair whose enter was announced gets its exit; the one never announced gets nothing.
    EXPECT_EQ(log->events, (Events{"trigger enter First", "trigger exit First"}));
    // Neither the announced pair nor the unannounced one may stay behind with a destroyed collider
    // in it.
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().contactPairCount(), 0u);

    MakeBall(world, "Third", {0, 0, 0});
    // Now the callback destroys its own object. The log lives on the volume and goes with it, so
    // the test must not read log after this step and asks the World instead.
    log->onTriggerEnter = [&world, volume](Collider&) { world.DestroyImmediate(volume); };
    StepPhysics(world, 2);
    EXPECT_EQ(world.Find("Volume"), nullptr);
}

// The world has already been running when the objects appear, so the enter is tied to their
// creation and not to the world's start. Creating overlapping objects raises nothing by itself.
TEST(PhysicsWorld, ContactsStartAtTheFirstStepAfterCreation) {
    World world;
    world.StepFrames(5);
    GameObject* volume = MakeBoxVolume(world, "Volume", {0, 0, 0}, {4, 4, 4});
    auto* log = volume->AddComponent<ContactLog>();
    MakeBall(world, "Ball", {0, 0, 0});
    EXPECT_TRUE(log->events.empty());
    StepPhysics(world, 1);
    EXPECT_EQ(log->events, (Events{"trigger enter Ball"}));
}

// The volume has no Rigidbody, so moving its transform is its only motion. At x = 10 it covers 9
// to 11, far from the ball; at 0.5 it covers -0.5 to 1.5, and the next step must use the new
// place.
TEST(PhysicsWorld, TriggerMovedByItsTransformIsFollowed) {
    World world;
    GameObject* volume = MakeBoxVolume(world, "Volume", {10, 0, 0}, {2, 2, 2});
    auto* log = volume->AddComponent<ContactLog>();
    MakeBall(world, "Ball", {0, 0, 0});
    StepPhysics(world, 2);
    ASSERT_TRUE(log->events.empty());
    volume->transform().SetPosition({0.5f, 0, 0});
    StepPhysics(world, 1);
    EXPECT_EQ(log->events, (Events{"trigger enter Ball"}));
}

namespace {
// Holds values and no pointers, because the World that produced them is destroyed when RunPile
// returns.
struct Snapshot {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<std::string> events;
};

// Builds the same world from scratch on each call, with no random or clock input, and returns its
// final state. Boxes, spheres and capsules of different masses are mixed so that several kinds of
// contact take part.
Snapshot RunPile() {
    World world;
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    auto* log = ground->AddComponent<ContactLog>();
    std::vector<GameObject*> pile;
    for (int i = 0; i < 24; ++i) {
        GameObject* o = world.CreateGameObject("Piece" + std::to_string(i));
        // The offsets repeat with different periods, so the pieces land off centre and topple. For
        // i = 7: x = 0.3 * 2 = 0.6, y = 1 + 7.7 = 8.7, z = 0.2 * 1 = 0.2, a sphere of mass 1 + 3 =
        // 4.
        o->transform().SetPosition({0.3f * static_cast<float>(i % 5), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3)});
        if (i % 3 == 0) o->AddComponent<BoxCollider>();
        else if (i % 3 == 1) o->AddComponent<SphereCollider>();
        else o->AddComponent<CapsuleCollider>()->SetDirection(CapsuleDirection::Z);
        o->AddComponent<Rigidbody>()->SetMass(1.0f + static_cast<float>(i % 4));
        pile.push_back(o);
    }
    world.RunFor(4.0);
    Snapshot s;
    for (GameObject* o : pile) {
        s.positions.push_back(o->transform().position());
        s.rotations.push_back(o->transform().rotation());
    }
    s.events = log->events;
    return s;
}
}  // namespace

TEST(PhysicsWorld, SameInputsGiveTheSameResultsBitForBit) {
    Snapshot a = RunPile();
    Snapshot b = RunPile();
    // Must hold before the memcmp calls, which take their length from a and read just as much from
    // b.
    ASSERT_EQ(a.positions.size(), b.positions.size());
    // Compares bytes, not values, so even 0.0 against -0.0 or a difference in the last bit fails.
    EXPECT_EQ(0, std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vector3)));
    EXPECT_EQ(0, std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(Quaternion)));
    EXPECT_EQ(a.events, b.events);
    // Two runs without a single contact would agree trivially; this makes sure the ground was
    // really hit.
    EXPECT_FALSE(a.events.empty());
}

// With timeScale 0 the frames go by without fixed time building up, so no step is taken. The ball
// has a velocity, so any step would move it off the origin and break the exact comparison.
TEST(PhysicsWorld, NoStepWhileTimeIsFrozen) {
    World world;
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    world.time().timeScale = 0;
    world.StepFrames(30);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().stepCount(), 0u);
    EXPECT_EQ(ball->transform().position(), Vector3(0, 0, 0));
}
