/*
 * Tests a car that waits for the player, drives at him with its engine sounding, pauses when close
 * and removes itself when he is too far off. CarScene puts the player 20 m away, a distance at
 * which the car neither starts nor disappears. Each test moves the player to pick a behaviour,
 * then reads the controller's state and the car's position.
 */
#include "game/props/CarController.h"

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct CarScene : PropScene {
    engine::Transform* player = Point("Player", {0, 0, 20});
    engine::GameObject* car = world.CreateGameObject("Car");
    engine::AudioSource* engineSound = car->AddComponent<engine::AudioSource>();
    CarController* controller = car->AddComponent<CarController>();
    CarScene() {
        engineSound->SetPlayOnAwake(false);
        // The approach takes about 1.4 s and the clip lasts 1 s. Looped, it can't run out by
        // itself, so silence at the end means that the car stopped it.
        engineSound->SetLoop(true);
        engineSound->SetClip(engine::AudioClip::Make("motor", 1.0f));
        controller->player = player;
    }
};

TEST(CarController, APlayerBeyondTheDestroyDistanceOnItsFirstFrameRemovesItAtOnce) {
    CarScene s;
    s.player->SetPosition({0, 0, 31});
    engine::Ref<engine::GameObject> car(s.car);
    s.Frames(1);
    EXPECT_FALSE(car);
}

TEST(CarController, WaitsUntilThePlayerIsNearThenDrivesAtItWithItsEngineOn) {
    CarScene s;
    s.Run(1.0);
    EXPECT_FALSE(s.controller->isApproaching());
    EXPECT_EQ(s.car->transform().position(), (engine::Vector3{0, 0, 0}));
    s.player->SetPosition({0, 0, 9});
    s.Frames(1);
    EXPECT_TRUE(s.controller->isApproaching());
    EXPECT_TRUE(s.engineSound->isPlaying());
    double start = s.Now();
    while (!s.controller->isWaiting() && s.Now() - start < 5) s.Frames(1);
    ASSERT_TRUE(s.controller->isWaiting());
    // 7 m to come within 2 m at 5 m/s.
    EXPECT_NEAR(s.Now() - start, 7.0 / 5, 0.05);
    EXPECT_LT(engine::Vec3::Distance(s.car->transform().position(), s.player->position()), 2.0f);
    EXPECT_FALSE(s.engineSound->isPlaying());
    // Waiting isn't final: a delayed ResumeApproach must already be scheduled when the car pauses.
    EXPECT_TRUE(s.controller->IsInvoking(&CarController::ResumeApproach));
}

TEST(CarController, StandingByTheCarItCreepsOnAFrameAtATime) {
    CarScene s;
    // 1.9 m is already inside the 2 m stopping distance, yet the car must still gain some ground
    // over the next ten frames.
    s.player->SetPosition({0, 0, 1.9f});
    s.Frames(2);
    float before = s.car->transform().position().z;
    s.Frames(10);
    EXPECT_GT(s.car->transform().position().z, before);
}

}  // namespace
