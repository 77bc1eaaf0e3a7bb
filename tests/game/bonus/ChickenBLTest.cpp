/*
 * Checks when a chicken flees, where it runs, how it keeps its distance, and what being grabbed or
 * delivered changes. The farmer is never walked here: Place puts him at an exact spot, a few
 * frames pass, and the chicken's state is read. Each test makes the farmer before the points,
 * because the points are given the farmer that exists at that moment. He starts well outside the
 * chicken's 3 m sphere, so a flight begins only when the test moves him in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bonus/ChickenBL.h"
#include "tests/game/bonus/ChaseTestScene.h"

using engine::Vec3;
using engine::Vector3;

namespace ChaseTest {

class ChickenBLTest : public ChaseScene {
protected:
    void Place(const Vector3& at) {
        farmer->transform().SetPosition(at);
        // Clears any speed left from before, so the body does not drift away from the spot it was
        // just put on.
        farmer->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(0, 0, 0));
    }
    float DistanceToFarmer(const BonusLevel::ChickenBL* c) const {
        return Vec3::HorizontalDistance(c->transform().position(), farmer->transform().position());
    }
};

TEST_F(ChickenBLTest, BoltsWhenTheFarmerComesNearAndStopsAtAPointAwayFromHim) {
    MakeFarmer(Vector3(-10, 0, 0));
    // Seen from the farmer's later spot at (-2.5, 0), the first point is only about 3.2 m away and
    // falls under the 6 m limit, though it is the nearest to the chicken. The last, at about 30 m,
    // is far beyond the two in the middle.
    MakePoints({Vector3(-5, 0, 2), Vector3(12, 0, 0), Vector3(0, 0, 14), Vector3(20, 0, 20)});
    BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0, 0, 0));
    world.StepFrames(3);
    EXPECT_FALSE(chicken->isRunning());
    Place(Vector3(-2.5f, 0, 0));  // inside its 3 m sphere
    world.StepFrames(3);
    ASSERT_TRUE(chicken->isRunning());
    EXPECT_TRUE(chicken->GetComponent<engine::Animator>()->GetBool("Running"));
    // The points beyond 6 m of the farmer, nearest first: (0, 14) at 14.2 and (12, 0) at 14.5.
    engine::Transform* goal = chicken->pointToFollow();
    ASSERT_TRUE(goal);
    // Either of the two nearest allowed points will do; the test does not fix which one is picked.
    EXPECT_TRUE(goal == points->points()[1].Get() || goal == points->points()[2].Get());
    Place(Vector3(-25, 0, -25));  // out of the way
    ASSERT_TRUE(RunUntil([&] { return !chicken->isRunning(); }, 30));
    // The chicken may stop a little short of the point, so up to 0.7 m is accepted.
    EXPECT_LE(Vec3::HorizontalDistance(chicken->transform().position(), goal->position()), 0.7f);
    EXPECT_FALSE(chicken->GetComponent<engine::Animator>()->GetBool("Running"));
}

TEST_F(ChickenBLTest, OnceFleeingItKeepsAwayUntilTheFarmerIsFourMetresOff) {
    MakeFarmer(Vector3(-20, 0, -20));
    // The only point lies straight through the farmer, so the chicken must come at him to reach it.
    MakePoints({Vector3(0, 0, 20)});
    BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0, 0, 0));
    world.StepFrames(2);
    // Just inside the 3 m sphere, and on the straight line between the chicken and its only point.
    Place(Vector3(0, 0, 2.9f));
    world.StepFrames(2);
    ASSERT_TRUE(chicken->isRunning());
    // How far its heading is from straight away from the farmer, while it gets from 2.2 to 3.8 m
    // off after its first flight.
    float closest = 100;
    bool fled = false;
    // Negative means not measured yet; a real angle is never below zero.
    float angleNear = -1, angleFar = -1;
    for (int i = 0; i < 60 * 6 && angleFar < 0; ++i) {
        // Put back every frame, so changes in the distance come from the chicken alone.
        Place(Vector3(0, 0, 2.9f));
        world.Step(kFrame);
        const float d = DistanceToFarmer(chicken);
        closest = std::min(closest, d);
        // Readings count only after the chicken has once come within 2 m. Without this, its first
        // approach from 2.9 m would be taken for the way out.
        if (d < 2) fled = true;
        if (!fled) continue;
        const Vector3 away = Vec3::Horizontal(chicken->transform().position() - farmer->transform().position());
        // Zero degrees means heading straight away from the farmer, 180 straight at him.
        const float angle = Vec3::Angle(chicken->transform().forward(), away);
        // The near angle is taken once, on first passing 2.2 m, and the far one only after it,
        // past 3.8 m. That is still under the 4 m at which fleeing ends.
        if (angleNear < 0 && d > 2.2f) angleNear = angle;
        if (angleNear >= 0 && d > 3.8f) angleFar = angle;
    }
    ASSERT_TRUE(fled);
    EXPECT_GT(closest, 0.8f);
    // Also fails if the six seconds ran out before the chicken got that far.
    ASSERT_GE(angleFar, 0.0f);
    // Still turning straight away from him; with a single 2 m threshold it would be steering for
    // the point again and hardly closer to straight away.
    EXPECT_LT(angleFar, angleNear / 2) << angleNear << " " << angleFar;
}

TEST_F(ChickenBLTest, AnEmptyPointSetLeavesTheChickenIdle) {
    MakeFarmer(Vector3(-10, 0, 0));
    MakePoints({});
    BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0, 0, 0));
    world.StepFrames(2);
    // Well inside the sphere, so only the lack of a point to run to can keep the chicken still.
    Place(Vector3(-1.5f, 0, 0));
    world.RunFor(1);
    EXPECT_FALSE(chicken->isRunning());
    EXPECT_TRUE(Vec3::Equal(chicken->transform().position(), Vector3(0, 0, 0)));
}

TEST_F(ChickenBLTest, AGrabbedChickenHidesAndKeepsRunningAndADeliveredOneIsInert) {
    MakeFarmer(Vector3(-10, 0, 0));
    MakePoints({Vector3(15, 0, 0), Vector3(0, 0, 15)});
    BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0, 0, 0));
    world.StepFrames(2);
    Place(Vector3(-2.5f, 0, 0));
    world.StepFrames(2);
    ASSERT_TRUE(chicken->isRunning());
    chicken->Grab();
    EXPECT_FALSE(chicken->objectsToDeactivate[0]->activeSelf());
    const Vector3 before = chicken->transform().position();
    world.RunFor(0.5);
    // At 3.2 m a second, half a second allows about 1.6 m, so more than 0.5 m shows real running
    // and leaves room for turning.
    EXPECT_GT(Vec3::Distance(before, chicken->transform().position()), 0.5f);

    // More than a move: this is the delivery itself. It marks the chicken as delivered, shows the
    // model again and turns its colliders off.
    chicken->SetPosition(Vector3(-18, 0, 2));
    EXPECT_TRUE(chicken->isDelivered());
    EXPECT_TRUE(chicken->objectsToDeactivate[0]->activeSelf());
    for (engine::Collider* c : chicken->GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
    // One metre away would set off a loose chicken; a delivered one must not stir.
    Place(Vector3(-18, 0, 1));
    world.RunFor(1);
    EXPECT_FALSE(chicken->isRunning());
    EXPECT_TRUE(Vec3::Equal(chicken->transform().position(), Vector3(-18, 0, 2)));
    EXPECT_FALSE(chicken->GetComponent<engine::Animator>()->GetBool("Running"));
}

}  // namespace ChaseTest
