/*
 * Checks an object that carries a target along a curve from a start point past a middle point to
 * an end point within a given time. The trip begins when its carrier is activated, so the scene
 * builds the carrier inactive and switches it on last. The tests cover the halfway position, the
 * exact end, a restart and a trip of zero length.
 */
#include "game/props/AirCurveObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct CurveScene : PropScene {
    engine::GameObject* carrier = world.CreateGameObject("Carrier");
    engine::Transform* parcel = Point("Parcel", {9, 9, 9});
    AirCurveObject* curve = nullptr;
    explicit CurveScene(float seconds) {
        // Inactive while the points and the time are filled in, so the trip does not start half
        // configured.
        carrier->SetActive(false);
        curve = carrier->AddComponent<AirCurveObject>();
        curve->startPoint = Point("S", {0, 0, 0});
        curve->middlePoint = Point("M", {0, 8, 4});
        curve->endPoint = Point("E", {0, 0, 8});
        curve->targetToMove = parcel;
        curve->timeToReachEndPoint = seconds;
        carrier->SetActive(true);
    }
};

TEST(AirCurveObject, FollowsItsCurveAndEndsAtTheEndPoint) {
    CurveScene s(2.0f);
    s.Run(1.0);
    // t = 0.5: (1 - t) S + t (1 - t) M + t^2 E, half the pull of a Bezier curve's middle point.
    engine::Vector3 p = s.parcel->position();
    EXPECT_NEAR(p.y, 0.25f * 8, 0.15f);
    EXPECT_NEAR(p.z, 0.25f * 4 + 0.25f * 8, 0.15f);
    // 2.1 s in total is past the 2 s trip, so the target rests exactly on the end point.
    s.Run(1.1);
    EXPECT_EQ(s.parcel->position(), (engine::Vector3{0, 0, 8}));
    EXPECT_FALSE(s.curve->activateTrajectory());
}

TEST(AirCurveObject, EachActivationStartsTheTripAgain) {
    CurveScene s(1.0f);
    s.Run(1.2);
    s.carrier->SetActive(false);
    s.carrier->SetActive(true);
    // One frame into a 1 s trip t is about 1/60, which puts z well under 1.
    s.Frames(1);
    EXPECT_LT(s.parcel->position().z, 1.0f) << "back near the start";
}

TEST(AirCurveObject, AZeroTimePutsItAtTheEndInTheFirstFrameEvenWithTimeStopped) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        CurveScene s(0.0f);
        // With time stopped and a zero duration, elapsed over total would be 0/0, which is NaN;
        // the target must land on the end point all the same.
        s.world.time().timeScale = timeScale;
        s.Frames(1);
        engine::Vector3 p = s.parcel->position();
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
        EXPECT_EQ(p, (engine::Vector3{0, 0, 8}));
    }
}

}  // namespace
