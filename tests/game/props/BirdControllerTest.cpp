/*
 * Covers a bird that idles until the player is close, flies through its waypoints while the player
 * stays close, and is destroyed after the last. BirdScene starts the player 20 m away and runs a
 * frame, so each of its tests begins with an idle bird. The tests steer the bird only by moving
 * the player, and read its position and animator flags. A bare scene covers the case with no
 * tagged player.
 */
#include "game/props/BirdController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct BirdScene : PropScene {
    engine::GameObject* player = world.CreateGameObject("Player");
    engine::GameObject* pigeon = world.CreateGameObject("Pigeon");
    // Members are built in the order they are declared, so the animator and the audio source are
    // already on the pigeon when BirdController is added.
    engine::Animator* animator = AnimatorOn(pigeon);
    engine::AudioSource* audio = pigeon->AddComponent<engine::AudioSource>();
    BirdController* bird = pigeon->AddComponent<BirdController>();
    BirdScene() {
        player->SetTag("Player");
        player->transform().SetPosition({0, 0, -20});
        audio->SetPlayOnAwake(false);
        bird->waypoints = {Point("W0", {0, 3, 3}), Point("W1", {0, 6, 6})};
        bird->flySound = engine::AudioClip::Make("flap", 0.3f);
        Frames(1);
    }
};

TEST(BirdController, SitsUntilThePlayerComesNearThenFliesOffAndIsGone) {
    BirdScene s;
    EXPECT_TRUE(s.animator->GetBool("IdleTrigger"));
    s.Run(1.0);
    EXPECT_EQ(s.pigeon->transform().position(), (engine::Vector3{0, 0, 0}));
    s.player->transform().SetPosition({0, 0, -2});
    s.Frames(1);
    EXPECT_TRUE(s.animator->GetBool("FlyTrigger"));
    EXPECT_GT(s.pigeon->transform().position().y, 0) << "it flies off toward its first waypoint";
    // The player follows it so it keeps flying.
    engine::Ref<engine::GameObject> bird(s.pigeon);
    // The reference turns false once the pigeon is destroyed, which ends the loop before the dead
    // object is touched. The 300 frames are a 5 s limit for a bird that never finishes.
    for (int f = 0; f < 60 * 5 && bird; ++f) {
        s.player->transform().SetPosition(bird->transform().position() + engine::Vector3(0, 0, -2));
        s.Frames(1);
    }
    EXPECT_FALSE(bird) << "destroyed after its last waypoint";
}

TEST(BirdController, HaltsInMidAirWhenThePlayerMovesOff) {
    BirdScene s;
    s.player->transform().SetPosition({0, 0, -2});
    s.Run(0.3);
    engine::Vector3 halted = s.pigeon->transform().position();
    ASSERT_GT(halted.y, 0);
    s.player->transform().SetPosition({0, 0, -40});
    s.Frames(1);
    // Read again after the frame in which the bird can first notice the player's absence, so
    // movement up to that point isn't held against it.
    halted = s.pigeon->transform().position();
    s.Run(1.0);
    EXPECT_EQ(s.pigeon->transform().position(), halted);
    EXPECT_TRUE(s.animator->GetBool("IdleTrigger"));
}

TEST(BirdController, WithoutAPlayerInTheSceneItStaysPut) {
    PropScene s;
    // The capture has to exist before the bird's first frame, or a message logged there would be
    // missed.
    engine::LogCapture log;
    auto* bird = s.world.CreateGameObject("Pigeon")->AddComponent<BirdController>();
    bird->waypoints = {s.Point("W0", {0, 3, 3})};
    s.Run(1.0);
    EXPECT_EQ(bird->transform().position(), (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(log.Contains("no object tagged Player"));
}

}  // namespace
