/*
 * Checks how a Rigidbody moves under velocity, forces, drag, constraints and friction, and how its
 * authored fields are loaded and validated. Tests place bodies with small helpers, change them
 * directly or through the Steering and Pusher scripts, and let StepPhysics run a known number of
 * 0.02 s steps, so results can be compared with hand-computed numbers. Where a change takes effect
 * matters throughout: some calls alter the velocity at once, others wait for the next fixed step.
 * Loading goes through the component's Describe with a context that resolves no references.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Sets the body's horizontal velocity at every fixed step, keeping what gravity did to y.
class Steering : public Behaviour {
    PB_COMPONENT(Steering)
public:
    // The y part is ignored; FixedUpdate takes x and z from here.
    Vector3 horizontal{0, 0, 0};
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        // Writing back the body's current y keeps the fall going; a zero there would cancel
        // gravity's gain at each step.
        body->SetVelocity({horizontal.x, body->velocity().y, horizontal.z});
    }
};
PB_REGISTER_COMPONENT(Steering)

// Adds one force from Update, in the frame it is armed.
class Pusher : public Behaviour {
    PB_COMPONENT(Pusher)
public:
    // One-shot switch: Update clears it before pushing, so arming once gives one AddForce however
    // many frames follow.
    bool armed = false;
    Vector3 force{0, 0, 0};
    ForceMode mode = ForceMode::Force;
    void Update() override {
        if (!armed) return;
        armed = false;
        GetComponent<Rigidbody>()->AddForce(force, mode);
    }
};
PB_REGISTER_COMPONENT(Pusher)

void StepPhysics(World& world, int n) {
    // Frames are shorter than the fixed step, so at most one step happens per frame and the loop
    // ends exactly on the target count.
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    uint64_t target = physics.stepCount() + static_cast<uint64_t>(n);
    while (physics.stepCount() < target) world.Step(1.0f / 60.0f);
}

// A sphere of radius 0.5 on a dynamic body. Gravity is off unless asked for, so that tests of
// forces and drag see nothing else acting.
Rigidbody* MakeBody(World& world, const std::string& name, const Vector3& at, bool gravity = false) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(gravity);
    return body;
}

// A static box, 1 thick and centred at y = -0.5, which puts its top at y = 0: a body of half
// height 0.5 rests at y = 0.5.
GameObject* MakeGround(World& world) {
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    return ground;
}

// Gives null for any object or asset reference, which is enough here because the JSON in these
// tests holds just numbers, booleans and strings.
class NoReferences : public LoadContext {
public:
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

// Reads the JSON into the component through its own Describe, so the field names under test are
// the ones the component declares. Bad fields come out as a FieldError for the caller to catch.
void Load(Component& c, const char* json) {
    NoReferences ctx;
    detail::ReadRecord([&c](Fields& f) { c.Describe(f); }, Json::parse(json), ctx);
}

}  // namespace

// The impulse is 7 * 2.5 = 17.5, and dividing by the mass of 2.5 gives 7 units per second. With
// gravity off, 50 steps of 0.02 s carry the body 7 units.
TEST(Rigidbody, ImpulseOfSevenTimesMassMovesItAtSevenUnitsPerSecond) {
    World world;
    Rigidbody* body = MakeBody(world, "Roller", {0, 0, 0});
    body->SetMass(2.5f);
    body->AddForce(Vector3(0, 0, 7) * body->mass(), ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().z, 7.0f, 1e-5f) << "an impulse changes the velocity at once";
    StepPhysics(world, 50);  // one second
    EXPECT_NEAR(body->transform().position().z, 7.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 7.0f, 1e-4f);
}

TEST(Rigidbody, VelocitySetEachFixedStepLeavesOnlyGravityToFall) {
    World world;
    Rigidbody* body = MakeBody(world, "Runner", {0, 10, 0}, true);
    body->gameObject().AddComponent<Steering>()->horizontal = {2, 0, -1};
    const int steps = 50;
    StepPhysics(world, steps);
    Vector3 p = body->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
    // Semi-implicit Euler: after n steps the body has fallen g dt^2 n(n+1)/2.
    float fallen = 9.81f * 0.02f * 0.02f * steps * (steps + 1) / 2.0f;
    EXPECT_NEAR(p.y, 10.0f - fallen, 1e-3f);
}

// Rule: each fixed step multiplies the velocity by max(0, 1 - drag * dt).
TEST(Rigidbody, DragScalesTheVelocityEveryStep) {
    struct Case {
        float drag;
        float afterOneStep;
    };
    // For drag 25 the factor is 1 - 25 * 0.02 = 0.5, so 10 becomes 5. For 500 it would be -9; the
    // clamp to zero stops the body instead of throwing it backwards.
    const Case cases[] = {{0, 10}, {10, 8}, {25, 5}, {50, 0}, {500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.drag));
        World world;
        Rigidbody* body = MakeBody(world, "Body", {0, 0, 0});
        body->SetDrag(c.drag);
        body->SetVelocity({0, 0, 10});
        StepPhysics(world, 1);
        EXPECT_NEAR(body->velocity().z, c.afterOneStep, 1e-4f);
        float z = body->transform().position().z;
        StepPhysics(world, 1);
        // The second step still moves at the speed the first one left, so drag acts after the
        // move. With drag 10 the distance is 8 * 0.02 = 0.16, not 6.4 * 0.02 = 0.128.
        EXPECT_NEAR(body->transform().position().z - z, c.afterOneStep * 0.02f, 1e-5f);
    }
}

TEST(Rigidbody, DragOf500StopsAFallingBodyOnTheGround) {
    World world;
    MakeGround(world);
    Rigidbody* body = MakeBody(world, "Player", {0, 0.5f, 0}, true);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);  // as the character is authored: no rolling
    body->SetVelocity({6, 0, 3});
    // Lets the body slide before the drag is raised, so there is motion to stop.
    StepPhysics(world, 2);
    body->SetDrag(500);
    StepPhysics(world, 1);
    // Taken after one step with the high drag, because that step still moves the body before its
    // velocity is cut to zero.
    Vector3 stopped = body->transform().position();
    StepPhysics(world, 20);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-3f);
    Vector3 now = body->transform().position();
    EXPECT_NEAR(now.x, stopped.x, 1e-4f);
    EXPECT_NEAR(now.z, stopped.z, 1e-4f);
    EXPECT_NEAR(now.y, 0.5f, 0.01f) << "resting on the ground";
}

// Rule: Impulse and VelocityChange act at once; Force and Acceleration over the next step only.
TEST(Rigidbody, ForceModesChangeTheVelocityAsDocumented) {
    // The numbers are chosen to tell one step from two: a force of 10 on mass 2 gives 5 * 0.02 =
    // 0.1, and would give 0.2 if it were still acting in the second step. Acceleration and
    // VelocityChange leave the mass out.
    struct Case {
        ForceMode mode;
        float push;
        float atOnce;      // velocity right after the call
        float afterSteps;  // velocity after two steps
    };
    const float mass = 2;
    const Case cases[] = {
        {ForceMode::Force, 10, 0, 10 / mass * 0.02f},
        {ForceMode::Acceleration, 5, 0, 5 * 0.02f},
        {ForceMode::Impulse, 10, 10 / mass, 10 / mass},
        {ForceMode::VelocityChange, 5, 5, 5},
    };
    for (const Case& c : cases) {
        // Looks the mode's name up by its numeric value, so a failure message names the mode.
        SCOPED_TRACE(PbEnumNames(c.mode)[static_cast<int>(c.mode)]);
        World world;
        Rigidbody* body = MakeBody(world, "Body", {0, 0, 0});
        body->SetMass(mass);
        body->AddForce({c.push, 0, 0}, c.mode);
        EXPECT_NEAR(body->velocity().x, c.atOnce, 1e-5f);
        StepPhysics(world, 2);
        EXPECT_NEAR(body->velocity().x, c.afterSteps, 1e-5f);
    }
}

// A force added between steps must be kept for the next one and then dropped. 20 / 4 * 0.02 = 0.1,
// and three more steps leave it at 0.1 instead of 0.4.
TEST(Rigidbody, ForceAddedFromUpdateActsOverOneStepAndIsCleared) {
    World world;
    Rigidbody* body = MakeBody(world, "Body", {0, 0, 0});
    body->SetMass(4);
    auto* pusher = body->gameObject().AddComponent<Pusher>();
    pusher->force = {0, 0, 20};
    world.Step(1.0f / 60.0f);  // the first frame has no fixed step
    pusher->armed = true;
    world.Step(1.0f / 60.0f);  // this frame steps once before Update, so the force waits
    EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
    StepPhysics(world, 1);
    EXPECT_NEAR(body->velocity().z, 20.0f / 4.0f * 0.02f, 1e-6f);
    StepPhysics(world, 3);
    EXPECT_NEAR(body->velocity().z, 0.1f, 1e-6f);
}

// Gravity is on and an impulse is given, so a dynamic body would both fall and drift; ten steps of
// gravity alone come to about 0.2 units.
TEST(Rigidbody, KinematicBodyIgnoresGravityAndForces) {
    World world;
    Rigidbody* body = MakeBody(world, "Lift", {0, 3, 0}, true);
    body->SetIsKinematic(true);
    body->AddForce({0, 0, 10}, ForceMode::Impulse);
    StepPhysics(world, 10);
    EXPECT_EQ(body->transform().position(), Vector3(0, 3, 0));
}

// Both spheres have radius 0.5 and start 1.2 apart, so they meet when the pusher reaches z = 0.2,
// at i = 4. It ends at 1.25, which leaves the ball no room below 1.5.
TEST(Rigidbody, KinematicMovePositionArrivesAtTheNextStepAndPushesDynamicBodies) {
    World world;
    Rigidbody* pusher = MakeBody(world, "Pusher", {0, 0, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* ball = MakeBody(world, "Ball", {0, 0, 1.2f});
    StepPhysics(world, 1);
    for (int i = 1; i <= 25; ++i) {
        // Sets a target, not a place: the transform keeps its old value until the step, then lands
        // on the target.
        pusher->MovePosition({0, 0, 0.05f * static_cast<float>(i)});
        EXPECT_NE(pusher->transform().position().z, 0.05f * static_cast<float>(i)) << "waits for the step";
        StepPhysics(world, 1);
        EXPECT_FLOAT_EQ(pusher->transform().position().z, 0.05f * static_cast<float>(i));
    }
    EXPECT_GT(ball->transform().position().z, 1.5f) << "the ball was pushed ahead";
}

TEST(Rigidbody, MoveRotationTurnsADynamicBodyAtTheNextStep) {
    World world;
    Rigidbody* body = MakeBody(world, "Turner", {0, 0, 0});
    Quaternion turned = Rotation::Euler(0, 90, 0);
    body->MoveRotation(turned);
    StepPhysics(world, 1);
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 for
    // equal orientations. Body and transform are checked separately because both must have taken
    // the turn.
    EXPECT_NEAR(std::abs(glm::dot(body->rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(body->transform().rotation(), turned)), 1.0f, 1e-5f);
}

// Gravity, an upward push and a torque all work against the frozen axes, while x stays free: 3
// units per second over 0.4 s gives 1.2. The frozen values are compared exactly or nearly so,
// since no drift may build up.
TEST(Rigidbody, FrozenAxesDoNotMoveOrTurn) {
    World world;
    Rigidbody* body = MakeBody(world, "Capsule", {0, 5, 0}, true);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddForce({3, 4, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 10, 10}, ForceMode::Impulse);
    StepPhysics(world, 20);
    EXPECT_FLOAT_EQ(body->transform().position().y, 5.0f);
    EXPECT_GT(body->transform().position().x, 1.0f);
    EXPECT_EQ(body->angularVelocity(), Vector3(0, 0, 0));
    EXPECT_EQ(body->transform().rotation(), Quaternion(1, 0, 0, 0));
}

TEST(Rigidbody, TorqueImpulseSpinsAFreeBody) {
    World world;
    Rigidbody* body = MakeBody(world, "Rocket", {0, 0, 0});
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
    EXPECT_GT(body->angularVelocity().y, 0.0f);
    float spin = body->angularVelocity().y;
    StepPhysics(world, 5);
    // Default angular drag of 0.05 scales the spin by 1 - 0.05 * 0.02 = 0.999 at each step, or
    // about 0.995 after five.
    EXPECT_NEAR(body->angularVelocity().y, spin * std::pow(1 - 0.05f * 0.02f, 5.0f), 1e-4f)
        << "only the default angular drag slows it";
    EXPECT_GT(Rotation::Angle(body->transform().rotation(), Quaternion(1, 0, 0, 0)), 0.1f);
}

TEST(Rigidbody, FallsOntoTheGroundAndRests) {
    World world;
    MakeGround(world);
    GameObject* crate = world.CreateGameObject("Crate");
    crate->transform().SetPosition({0, 3, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    world.RunFor(3.0);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

// After five steps the body is at x = 0.1. The move puts it at x = 0, and one more step at its old
// velocity gives 0.02; a body that ignored the transform would be at 0.12 with z still 0.
TEST(Rigidbody, ScriptMovingTheTransformTeleportsTheBody) {
    World world;
    Rigidbody* body = MakeBody(world, "Body", {0, 0, 0});
    body->SetVelocity({1, 0, 0});
    StepPhysics(world, 5);
    body->transform().SetPosition({0, 0, 20});
    StepPhysics(world, 1);
    EXPECT_NEAR(body->transform().position().z, 20.0f, 1e-5f);
    EXPECT_NEAR(body->transform().position().x, 0.02f, 1e-5f) << "keeps its velocity";
    EXPECT_NEAR(body->position().z, 20.0f, 1e-5f);
}

// A trigger gives no solid contact, but the body must still be simulated. Ten steps of gravity
// drop it about 0.216, to 4.78.
TEST(Rigidbody, BodyWithOnlyATriggerStillFalls) {
    World world;
    GameObject* pickup = world.CreateGameObject("Pickup");
    pickup->transform().SetPosition({0, 5, 0});
    pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
    pickup->AddComponent<Rigidbody>();
    StepPhysics(world, 10);
    EXPECT_LT(pickup->transform().position().y, 4.9f);
}

// While disabled, the body neither moves nor loses its velocity. Once enabled it goes on from
// where it stood, and one step gives 3 * 0.02 = 0.06.
TEST(Rigidbody, DisabledBodyLeavesItsCollidersStaticAndKeepsItsVelocity) {
    World world;
    Rigidbody* body = MakeBody(world, "Body", {0, 0, 0});
    body->SetVelocity({0, 0, 3});
    StepPhysics(world, 1);
    body->SetEnabled(false);
    Vector3 held = body->transform().position();
    StepPhysics(world, 5);
    EXPECT_EQ(body->transform().position(), held);
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-5f);
    body->SetEnabled(true);
    StepPhysics(world, 1);
    EXPECT_NEAR(body->transform().position().z - held.z, 0.06f, 1e-5f);
}

TEST(Rigidbody, AuthoredFieldsLoadFromTheirNames) {
    World world;
    auto* body = world.CreateGameObject("Body")->AddComponent<Rigidbody>();
    // The freeze lists are in x, y, z order: [false, true, false] becomes FreezePositionY, and
    // [true, false, true] becomes rotation X and Z.
    Load(*body, R"({"mass": 3, "drag": 500, "angularDrag": 0.5, "useGravity": false, "isKinematic": true,
                    "freezePosition": [false, true, false], "freezeRotation": [true, false, true]})");
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(body->drag(), 500.0f);
    EXPECT_EQ(body->angularDrag(), 0.5f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                                       RigidbodyConstraints::FreezeRotationZ);
}

TEST(Rigidbody, MalformedAuthoredFieldsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Covers a wrong type, a list that is too short, a number where a boolean belongs and a name
    // the component does not have.
    const Case cases[] = {
        {R"({"mass": "heavy"})", "mass"},
        {R"({"freezeRotation": [true]})", "freezeRotation"},
        {R"({"isKinematic": 3.5})", "isKinematic"},
        {R"({"weight": 3})", "weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        World world;
        auto* body = world.CreateGameObject("Body")->AddComponent<Rigidbody>();
        try {
            Load(*body, c.json);
            // Reached only if Load did not throw. Without it, a field accepted by mistake would
            // pass the case in silence.
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(Rigidbody, ValidationReplacesAMassThatIsNotPositive) {
    World world;
    world.BeginCreationBatch();
    auto* body = world.CreateGameObject("Crate")->AddComponent<Rigidbody>();
    // A negative mass is a well-formed number, so loading accepts it; the range is checked later,
    // in OnValidate.
    Load(*body, R"({"mass": -2})");
    // Has to exist before OnValidate runs, or the message would not be captured.
    LogCapture log;
    body->OnValidate();
    world.EndCreationBatch();
    EXPECT_TRUE(log.Contains("\"Crate\"")) << "names the object";
    EXPECT_TRUE(log.Contains("\"mass\""));
    EXPECT_EQ(body->mass(), 1.0f);
}

TEST(RigidbodyFriction, AFrictionlessBodySlidesWhereAGrippyOneStops) {
    World world;
    GameObject* ground = world.CreateGameObject("ground");
    ground->transform().SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    // Makes two boxes that differ only in friction and x. They stand 20 apart so they cannot
    // touch, and frozen rotation keeps them from tipping, which leaves sliding as the thing
    // measured.
    auto slider = [&](float friction, float x) {
        GameObject* o = world.CreateGameObject("box");
        o->transform().SetPosition(Vector3(x, 0.5f, 0));
        auto* c = o->AddComponent<BoxCollider>();
        c->SetFriction(friction);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        return rb;
    };
    Rigidbody* slippery = slider(0, -10);
    Rigidbody* grippy = slider(1, 10);
    world.StepFrames(10);  // settle on the ground
    slippery->SetVelocity(Vector3(0, 0, 5));
    grippy->SetVelocity(Vector3(0, 0, 5));
    world.RunFor(1.0);
    // Both start at 5 units per second. In one second the frictionless box may lose less than 0.5,
    // while the other must lose more than 4.
    EXPECT_GT(slippery->velocity().z, 4.5f);
    EXPECT_LT(grippy->velocity().z, 1.0f);
}
