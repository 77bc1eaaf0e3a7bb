/*
 * Checks a car alarm that switches on an Animator when a tagged ball bumps the car and switches it
 * off after 3 s. The tests roll a ball into the car, step frame by frame until the lights change,
 * and measure the time between the changes.
 */
#include "game/props/AlramActived.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

// A parked car (a solid box with the alarm) and a ball rolling into it at 5 m/s from 3 m away.
struct AlarmScene : PropScene {
    engine::GameObject* car = Block("Car", {0, 0, 0});
    engine::Animator* lights = AnimatorOn(car);
    AlramActived* alarm = car->AddComponent<AlramActived>();
};

TEST(AlramActived, StandsStillUntilThePlayerBumpsItThenPlaysForItsDuration) {
    AlarmScene s;
    s.Frames(1);
    EXPECT_FALSE(s.lights->enabled()) << "found on its own object and stopped";
    s.Ball("Player", "Player", {0, 0, -3}, {0, 0, 5});
    // The exact moment of contact depends on the physics, so the test waits for it, with a 2 s
    // limit that keeps a missed bump from looping for good.
    double start = s.Now();
    while (!s.lights->enabled() && s.Now() - start < 2) s.Frames(1);
    ASSERT_TRUE(s.lights->enabled());
    double bumped = s.Now();
    while (s.lights->enabled() && s.Now() - bumped < 5) s.Frames(1);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(s.Now() - bumped, 3.0, 0.05);
}

TEST(AlramActived, ASecondBumpDoesNotLengthenTheFirstRun) {
    AlarmScene s;
    s.Frames(1);
    s.Ball("Player", "Player", {0, 0, -3}, {0, 0, 5});
    double start = s.Now();
    while (!s.lights->enabled() && s.Now() - start < 2) s.Frames(1);
    ASSERT_TRUE(s.lights->enabled());
    double first = s.Now();
    s.Run(0.5);
    s.Ball("Enemy", "Enemy", {3, 0, 0}, {-5, 0, 0});  // bumps about a second after the first
    while (s.lights->enabled() && s.Now() - first < 5) s.Frames(1);
    EXPECT_NEAR(s.Now() - first, 3.0, 0.05) << "the first run to end stops the lights";
    // Runs on past the time when the second bump's own 3 s would end.
    s.Run(0.5);
    EXPECT_FALSE(s.lights->enabled()) << "the second run does not switch them on again";
}

TEST(AlramActived, AnUntaggedBallLeavesItAlone) {
    AlarmScene s;
    s.Ball("Ball", "Untagged", {0, 0, -3}, {0, 0, 5});
    s.Run(2.0);
    EXPECT_FALSE(s.lights->enabled());
}

}  // namespace
