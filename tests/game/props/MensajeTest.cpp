/*
 * Tests a component on a moving ball that shows a message object for activeTime seconds after
 * hitting something tagged Wall. Both tests roll the same ball at a block and differ in the
 * block's tag, so the tag decides the outcome.
 */
#include "game/props/Mensaje.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

TEST(Mensaje, ShowsItsMessageForItsTimeWhenItHitsAWall) {
    PropScene s;
    engine::GameObject* wall = s.Block("Wall", {0, 0, 0});
    wall->SetTag("Wall");
    engine::GameObject* message = s.world.CreateGameObject("Message");
    message->SetActive(false);
    engine::GameObject* ball = s.Ball("Ball", "Untagged", {0, 0, -3}, {0, 0, 5});
    auto* mensaje = ball->AddComponent<Mensaje>();
    mensaje->objectToActivate = message;
    mensaje->activeTime = 1.5f;
    // Both waits are capped in scene time, so a message that never appears or never goes makes the
    // test fail instead of looping forever.
    double start = s.Now();
    while (!message->activeSelf() && s.Now() - start < 2) s.Frames(1);
    ASSERT_TRUE(message->activeSelf());
    double shown = s.Now();
    while (message->activeSelf() && s.Now() - shown < 5) s.Frames(1);
    EXPECT_NEAR(s.Now() - shown, 1.5, 0.05);
}

TEST(Mensaje, AnythingButAWallShowsNothing) {
    PropScene s;
    s.Block("Crate", {0, 0, 0});
    engine::GameObject* message = s.world.CreateGameObject("Message");
    message->SetActive(false);
    auto* mensaje = s.Ball("Ball", "Untagged", {0, 0, -3}, {0, 0, 5})->AddComponent<Mensaje>();
    mensaje->objectToActivate = message;
    // The same throw reached the wall within 2 s, so the ball has had time to hit the crate too.
    s.Run(2.0);
    EXPECT_FALSE(message->activeSelf());
}

}  // namespace
