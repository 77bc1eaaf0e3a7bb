/*
 * Checks a pickup that moves at 5 m/s once the player is in range, and that its step is applied in
 * its own local frame. Each test places a tagged player and a magnet at the origin, runs frames
 * and reads the magnet's position.
 */
#include "game/props/AtractionObject.h"

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(AtractionObject, IsDrawnToThePlayerOnlyWithinRange) {
    PropScene s;
    engine::GameObject* player = s.world.CreateGameObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, 20});
    auto* magnet = s.world.CreateGameObject("Coin")->AddComponent<AtractionObject>();
    s.Run(1.0);
    EXPECT_FALSE(magnet->isFollowing());
    EXPECT_EQ(magnet->transform().position(), (engine::Vector3{0, 0, 0}));
    // 20 m was out of range and 8 m is within it. One second at 5 m/s then brings the magnet to
    // about z = 5.
    player->transform().SetPosition({0, 0, 8});
    s.Run(1.0);
    EXPECT_TRUE(magnet->isFollowing());
    EXPECT_NEAR(magnet->transform().position().z, 5, 0.1);
}

TEST(AtractionObject, TurnedAQuarterItDriftsSideways) {
    PropScene s;
    engine::GameObject* player = s.world.CreateGameObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, 8});
    auto* magnet = s.world.CreateGameObject("Coin")->AddComponent<AtractionObject>();
    // A yaw of 90 degrees points its forward along +x. One frame at 60 a second covers 5/60, about
    // 0.083 m, and all of it goes sideways.
    magnet->transform().SetRotation(engine::Rotation::Euler(0, 90, 0));
    s.Frames(1);
    engine::Vector3 p = magnet->transform().position();
    EXPECT_NEAR(p.z, 0, 1e-5) << "no nearer the player";
    EXPECT_NEAR(p.x, 5.0f / 60, 1e-4) << "the pull toward +z went along its own forward, now +x";
}

}  // namespace
