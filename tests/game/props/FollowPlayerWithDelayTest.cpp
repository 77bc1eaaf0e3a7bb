/*
 * Tests a companion that copies only the player's z after a half-second delay, plays Run or Idle
 * to match, turns to the player's side and is destroyed past a given z. TrailScene creates the
 * pair with both clips and runs 0.6 s, so that the follow set off by the player's starting
 * position is over before a test begins. The tests then move the player by hand and compare
 * positions, clips and facing.
 */
#include "game/props/FollowPlayerWithDelay.h"

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct TrailScene : PropScene {
    engine::GameObject* player = world.CreateGameObject("Player");
    engine::GameObject* kid = world.CreateGameObject("Kid");
    engine::Animation* clips = kid->AddComponent<engine::Animation>();
    FollowPlayerWithDelay* follow = kid->AddComponent<FollowPlayerWithDelay>();
    TrailScene() {
        player->transform().SetPosition({3, 0, 0});
        kid->transform().SetPosition({0, 1, 0});
        clips->AddClip("Idle", 2.0f, true);
        clips->AddClip("Run", 0.6f, true);
        follow->player = &player->transform();
        follow->animationController = clips;
        // Far beyond any z the player reaches, so only the test that lowers it sees the companion
        // destroyed.
        follow->destructionPointZ = 100;
        Run(0.6);  // the player's start counts as a change: let the follow it started run out
    }
};

TEST(FollowPlayerWithDelay, FollowsThePlayersZHalfASecondBehindAndIdlesWhileItStands) {
    TrailScene s;
    EXPECT_EQ(s.clips->currentClip(), "Idle");
    // The player walks 3 m/s along z for 1 s.
    double startedAt = s.Now();
    // Negative means that no movement has been seen yet, so only the first one is recorded.
    double firstMoveAt = -1;
    for (int f = 0; f < 60; ++f) {
        s.player->transform().SetPosition(s.player->transform().position() + engine::Vector3(0, 0, 3.0f / 60));
        s.Frames(1);
        if (firstMoveAt < 0 && s.kid->transform().position().z > 0) firstMoveAt = s.Now();
    }
    EXPECT_NEAR(firstMoveAt - startedAt, 0.5 + 1.0 / 60, 0.02) << "it keeps its delay";
    // The delay postpones the start, not the position. After 1 s the player is at z = 3 and the
    // companion is within one 0.05 m step of him, whereas a replay of his path from half a second
    // ago would put it near 1.5.
    EXPECT_NEAR(s.kid->transform().position().z, s.player->transform().position().z, 3.0 / 60 + 1e-4);
    EXPECT_EQ(s.kid->transform().position().x, 0) << "only z follows";
    EXPECT_EQ(s.kid->transform().position().y, 1);
    EXPECT_EQ(s.clips->currentClip(), "Run");
    // The player stops: the last moves catch up, then it idles.
    s.Run(0.6);
    // 0.6 s outlasts the half-second delay, so the last pending move has run and the two z values
    // agree.
    EXPECT_FLOAT_EQ(s.kid->transform().position().z, s.player->transform().position().z);
    s.Frames(1);
    EXPECT_EQ(s.clips->currentClip(), "Idle");
}

TEST(FollowPlayerWithDelay, FacesTheSideThePlayerIsOn) {
    TrailScene s;
    s.player->transform().SetPosition({-3, 0, 1});
    // A single frame is enough: turning doesn't wait for the half-second delay as the z movement
    // does.
    s.Frames(1);
    EXPECT_LT(engine::Rotation::Forward(s.kid->transform().rotation()).z, -0.99f) << "turned round for a player on its left";
    s.player->transform().SetPosition({3, 0, 2});
    s.Frames(1);
    EXPECT_GT(engine::Rotation::Forward(s.kid->transform().rotation()).z, 0.99f);
}

TEST(FollowPlayerWithDelay, IsGoneOnceItReachesItsDestructionPoint) {
    TrailScene s;
    s.follow->destructionPointZ = 10;
    engine::Ref<engine::GameObject> kid(s.kid);
    s.player->transform().SetPosition({3, 0, 12});
    // The player is already beyond z = 10, but the companion gets there only when its delayed move
    // runs, so the test waits longer than the delay.
    s.Run(0.6);
    EXPECT_FALSE(kid);
}

}  // namespace
