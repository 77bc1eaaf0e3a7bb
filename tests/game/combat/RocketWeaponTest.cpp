/*
 * Checks how a carried rocket is thrown off its boss: DetachRocket unparents it, hands it to
 * physics and pushes it at once, then switches its collider on after a wait. Each test starts from
 * MakeCarriedRocket and steps frames to land before or after the end of that wait.
 */
#include "game/combat/RocketWeapon.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

struct Carried {
    GameObject* boss = nullptr;
    RocketWeapon* rocket = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
};

// The rocket rides on the boss's back: kinematic, no gravity, its collider off.
Carried MakeCarriedRocket(World& world, float mass = 2) {
    Carried c;
    c.boss = world.CreateGameObject("El Coronel");
    c.boss->transform().SetPosition({0, 0, 10});
    GameObject* o = world.CreateGameObject("Cohete", c.boss);
    o->transform().SetLocalPosition({0, 1.4f, -0.3f});
    c.body = o->AddComponent<Rigidbody>();
    c.body->SetMass(mass);
    c.body->SetIsKinematic(true);
    c.body->SetUseGravity(false);
    c.capsule = o->AddComponent<CapsuleCollider>();
    c.capsule->SetIsTrigger(true);
    c.capsule->SetEnabled(false);
    c.rocket = o->AddComponent<RocketWeapon>();
    c.rocket->capsuleCollider = c.capsule;
    c.rocket->rigidbody = c.body;
    return c;
}

TEST(RocketWeapon, DetachThrowsItOffAndSwitchesItsColliderOnLater) {
    World world;
    Carried c = MakeCarriedRocket(world);
    world.StepFrames(2);

    // No frame is stepped before the checks below, so they see the push before gravity changes the
    // speed. The world position must survive losing the parent: boss at z 10 plus local -0.3 gives
    // 9.7.
    c.rocket->DetachRocket({0, 0, 1}).Forget();

    EXPECT_EQ(c.rocket->transform().parent(), nullptr);
    EXPECT_NEAR(c.rocket->transform().position().y, 1.4f, 1e-4);
    EXPECT_NEAR(c.rocket->transform().position().z, 9.7f, 1e-4);
    EXPECT_FALSE(c.body->isKinematic());
    EXPECT_TRUE(c.body->useGravity());
    // Impulse (up x 5 + direction x 4) on a 2 kg body.
    EXPECT_NEAR(c.body->velocity().y, 2.5f, 1e-4);
    EXPECT_NEAR(c.body->velocity().z, 2.0f, 1e-4);
    EXPECT_GT(glm::length(c.body->angularVelocity()), 0.0f);
    EXPECT_FALSE(c.capsule->enabled());

    world.StepFrames(16);  // 0.27 s
    EXPECT_FALSE(c.capsule->enabled());
    // Twenty frames in all are 0.33 s, so the collider must come on between 0.27 s and 0.33 s, and
    // as a solid one instead of a trigger.
    world.StepFrames(4);
    EXPECT_TRUE(c.capsule->enabled());
    EXPECT_FALSE(c.capsule->isTrigger());
}

TEST(RocketWeapon, RocketRemovedBeforeItsColliderComesOnIsLeftAlone) {
    World world;
    Carried c = MakeCarriedRocket(world);
    c.rocket->DetachRocket({0, 0, -1}).Forget();
    world.StepFrames(5);
    // Five frames are well inside the wait, so the rocket goes while its collider is still
    // pending; the 60 frames after run past the moment it was due.
    world.Destroy(&c.rocket->gameObject());
    world.StepFrames(60);  // the rocket's wait ends with it
    EXPECT_EQ(world.Find("Cohete"), nullptr);
}

TEST(RocketWeapon, MissingBodyOrColliderOnlyDropsTheirSteps) {
    World world;
    Carried c = MakeCarriedRocket(world);
    // Only the rocket's reference is cleared. The body stays on the object, so its kinematic flag
    // shows that the physics steps were skipped.
    c.rocket->rigidbody = nullptr;
    c.rocket->DetachRocket({0, 0, 1}).Forget();
    EXPECT_EQ(c.rocket->transform().parent(), nullptr);
    EXPECT_TRUE(c.body->isKinematic());
    world.StepFrames(30);
    EXPECT_TRUE(c.capsule->enabled());
}

}  // namespace

