/*
 * Pins down when a transform's changed flag goes up and who takes it down. The flag is raised at
 * creation and by a real change of placement, whether set directly, passed down from a parent or
 * written by physics; only SetHasChanged(false) lowers it. The tests therefore clear the flag,
 * act, and then read it.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

TEST(Transform, StartsChangedAndStaysChangedUntilItsReaderClearsIt) {
    World world;
    Transform& t = world.CreateGameObject("a")->transform();
    EXPECT_TRUE(t.hasChanged());
    t.SetHasChanged(false);
    world.StepFrames(3);
    EXPECT_FALSE(t.hasChanged()) << "nothing moved it";
    t.SetPosition({1, 0, 0});
    world.StepFrames(3);
    EXPECT_TRUE(t.hasChanged()) << "the engine never clears it";
}

TEST(Transform, EveryChangeOfPlacementSetsIt) {
    struct Case {
        const char* what;
        std::function<void(Transform&)> change;
    };
    // In the last case the new parent is left where it was created, so being given a parent is
    // itself the change under test.
    const Case cases[] = {
        {"position", [](Transform& t) { t.SetPosition({0, 2, 0}); }},
        {"local position", [](Transform& t) { t.SetLocalPosition({0, 0, 3}); }},
        {"rotation", [](Transform& t) { t.SetRotation(Rotation::Euler({0, 90, 0})); }},
        {"local rotation", [](Transform& t) { t.SetLocalRotation(Rotation::Euler({10, 0, 0})); }},
        {"scale", [](Transform& t) { t.SetLocalScale({2, 2, 2}); }},
        {"translate", [](Transform& t) { t.Translate({1, 0, 0}); }},
        {"rotate", [](Transform& t) { t.Rotate(Rotation::Euler({0, 5, 0})); }},
        {"look at", [](Transform& t) { t.LookAt({5, 0, 5}); }},
        {"new parent", [](Transform& t) { t.SetParent(&t.gameObject().world().CreateGameObject("p")->transform()); }},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps an earlier change from standing in for the one under test.
        World world;
        Transform& t = world.CreateGameObject("a")->transform();
        t.SetHasChanged(false);
        c.change(t);
        EXPECT_TRUE(t.hasChanged()) << c.what;
    }
}

TEST(Transform, SettingTheSamePlacementIsNoChange) {
    World world;
    Transform& t = world.CreateGameObject("a")->transform();
    t.SetPosition({1, 2, 3});
    t.SetHasChanged(false);
    t.SetPosition({1, 2, 3});
    // Values read back and set again must count as equal to what is stored, so a setter cannot
    // raise the flag just for being called.
    t.SetRotation(t.rotation());
    t.SetLocalScale(t.localScale());
    EXPECT_FALSE(t.hasChanged());
}

TEST(Transform, AParentsMoveChangesItsChildrenButNotItsParent) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid", root);
    GameObject* leaf = world.CreateGameObject("leaf", mid);
    // Cleared on all three because creation raises it, which would hide whether the move reached
    // root.
    for (GameObject* o : {root, mid, leaf}) o->transform().SetHasChanged(false);
    mid->transform().SetPosition({0, 1, 0});
    EXPECT_FALSE(root->transform().hasChanged());
    EXPECT_TRUE(mid->transform().hasChanged());
    EXPECT_TRUE(leaf->transform().hasChanged());
}

TEST(Transform, PhysicsMovingABodySetsIt) {
    World world;
    GameObject* ball = world.CreateGameObject("ball");
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    world.StepFrames(2);
    ball->transform().SetHasChanged(false);
    world.StepFrames(2);
    EXPECT_FALSE(ball->transform().hasChanged()) << "a body at rest writes back the same pose";
    body->SetVelocity({0, 0, 1});
    // Two frames are about 0.033 s, longer than the 0.02 s fixed step, so at least one fixed step
    // falls within them.
    world.StepFrames(2);
    EXPECT_TRUE(ball->transform().hasChanged());
}

}  // namespace
}  // namespace engine
