/*
 * Runs a walker along its waypoints and checks where it goes, how long it rests and which animator
 * parameters it sets. The walker uses only the first two entries of its list and rests longer at
 * the second; with an empty list it stays put. Each test builds its own PropScene, so no clock or
 * position carries over.
 */
#include "game/props/ObjectMovement.h"

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(ObjectMovement, ShuttlesBetweenTheFirstTwoWaypointsAndNeverVisitsTheThird) {
    PropScene s;
    engine::GameObject* vendor = s.world.CreateGameObject("Vendor");
    vendor->transform().SetPosition({0, 0, 0});
    auto* walk = vendor->AddComponent<ObjectMovement>();
    walk->animator = s.AnimatorOn(vendor);
    engine::Transform* w0 = s.Point("W0", {0, 0, 2});
    engine::Transform* w1 = s.Point("W1", {0, 0, 6});
    engine::Transform* w2 = s.Point("W2", {10, 0, 6});
    walk->waypoints = {w0, w1, w2};

    // Starts far above any real distance, so the first frame replaces it. The walk keeps to x = 0
    // and ends at z = 6, where the third waypoint is 10 units away; the 9.9 below leaves room for
    // rounding.
    double nearestToThird = 1e9;
    bool walkedAtSomePoint = false;
    bool atFirst = false, atSecond = false;
    for (int f = 0; f < 60 * 30; ++f) {
        s.Frames(1);
        engine::Vector3 p = vendor->transform().position();
        nearestToThird = std::min(nearestToThird, static_cast<double>(engine::Vec3::Distance(p, w2->position())));
        // These flags stay true once set, so a single matching frame anywhere in the 30 s is
        // enough.
        walkedAtSomePoint = walkedAtSomePoint || walk->animator->GetBool("Walk");
        atFirst = atFirst || engine::Vec3::Equal(p, w0->position());
        atSecond = atSecond || engine::Vec3::Equal(p, w1->position());
    }
    EXPECT_TRUE(atFirst);
    EXPECT_TRUE(atSecond);
    EXPECT_TRUE(walkedAtSomePoint);
    EXPECT_GE(nearestToThird, 9.9) << "the third waypoint is never used";
    EXPECT_LE(walk->currentWaypointIndex(), 1);
}

TEST(ObjectMovement, RestsLongerAtTheSecondWaypoint) {
    PropScene s;
    engine::GameObject* vendor = s.world.CreateGameObject("Vendor");
    auto* walk = vendor->AddComponent<ObjectMovement>();
    walk->animator = s.AnimatorOn(vendor);
    walk->movementSpeed = 10;
    walk->waypoints = {s.Point("W0", {0, 0, 0}), s.Point("W1", {0, 0, 5})};
    // Starting on the first waypoint: 1.5 s rest, 0.5 s walk, 1.5 + 2 s rest, then the "Rest" trigger.
    s.Run(1.4);
    EXPECT_EQ(vendor->transform().position(), (engine::Vector3{0, 0, 0}));
    s.Run(0.7);
    EXPECT_TRUE(engine::Vec3::Equal(vendor->transform().position(), {0, 0, 5}));
    // The clock reaches 5.4 s. It arrived at 2 s (1.5 s rest, then 5 units at 10 a second) and
    // rests for 3.5 s, until 5.5 s; the next run ends at 5.7 s, just past that.
    s.Run(3.3);
    EXPECT_TRUE(engine::Vec3::Equal(vendor->transform().position(), {0, 0, 5})) << "still resting";
    EXPECT_FALSE(walk->animator->GetBool("Rest"));
    s.Run(0.3);
    EXPECT_TRUE(walk->animator->GetBool("Rest"));
}

TEST(ObjectMovement, WithoutWaypointsItStandsStill) {
    PropScene s;
    auto* walk = s.world.CreateGameObject("Vendor")->AddComponent<ObjectMovement>();
    s.Run(3.0);
    EXPECT_EQ(walk->transform().position(), (engine::Vector3{0, 0, 0}));
}

}  // namespace
