/*
 * Tests a follower that eases toward a spot 10 m short of the player, holds still during the
 * player's roll animation, and copes with a missing animator or player. FollowScene sets the model
 * 25 m ahead and hands its transform to the follower. It adds no animator, so tests that need one
 * call AnimatorOn themselves.
 */
#include "game/props/FollowPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct FollowScene : PropScene {
    engine::GameObject* model = world.CreateGameObject("Body");
    FollowPlayer* follower = world.CreateGameObject("Follower")->AddComponent<FollowPlayer>();
    FollowScene() {
        model->transform().SetPosition({0, 0, 25});
        follower->playerTransform = &model->transform();
    }
};

TEST(FollowPlayer, ClosesInByAFractionOfTheWayToTheStopShortOfThePlayer) {
    FollowScene s;
    s.AnimatorOn(s.model);
    s.Frames(1);
    // From 25 m: the target is 15 m ahead, and a frame covers 5/60 of the way.
    float dt = static_cast<float>(s.world.time().deltaTime);
    EXPECT_NEAR(s.follower->transform().position().z, 15 * 5 * dt, 1e-3);
    // Each frame covers a fraction of what is left, so the gap shrinks without overshooting. The
    // first step is 15 × 5/60 = 1.25 m, and after 5 s the remainder is negligible.
    s.Run(5.0);
    float d = engine::Vec3::Distance(s.follower->transform().position(), s.model->transform().position());
    EXPECT_GE(d, 10 - 1e-3) << "never nearer than maxDistance";
    EXPECT_NEAR(d, 10, 0.05);
    EXPECT_GT(s.follower->transform().forward().z, 0.99f) << "turned toward the player";
}

TEST(FollowPlayer, HoldsItsPlaceWhileThePlayersRollPlays) {
    FollowScene s;
    engine::Animator* animator = s.AnimatorOn(s.model);
    // Started before the first frame, so the follower has no frame without the roll in which it
    // could move.
    animator->Play("BK_Dive_Roll 0");
    s.Run(1.0);
    EXPECT_EQ(s.follower->transform().position(), (engine::Vector3{0, 0, 0}));
    animator->Play("Idle");
    s.Frames(1);
    EXPECT_GT(s.follower->transform().position().z, 0);
}

TEST(FollowPlayer, APlayerWithoutAnAnimatorIsTakenAsNeverRolling) {
    FollowScene s;
    // One second of easing would cover nearly all of the 15 m, so passing 5 m leaves a wide
    // margin.
    s.Run(1.0);
    EXPECT_GT(s.follower->transform().position().z, 5);
}

TEST(FollowPlayer, AMissingPlayerIsReportedOnceAndNothingMoves) {
    PropScene s;
    // Set up before the follower's first frame, where the message may already appear.
    engine::LogCapture log;
    auto* follower = s.world.CreateGameObject("Follower")->AddComponent<FollowPlayer>();
    s.Run(1.0);
    EXPECT_EQ(follower->transform().position(), (engine::Vector3{0, 0, 0}));
    int said = 0;
    for (auto& line : log.lines())
        if (line.text.find("Player transform not assigned in the inspector!") != std::string::npos) ++said;
    // Sixty frames ran without a player, so a count of one shows that the message isn't repeated
    // on each frame.
    EXPECT_EQ(said, 1);
}

}  // namespace
