/*
 * Drives a dog that idles for a pause, walks in a straight line to its next point and wraps round
 * to the first. Make builds the dog in the fixture's world and stepping that world moves its
 * clock, so the checks compare positions with pause plus distance divided by speed. SetUp makes
 * the world current and seeds the generator before a test builds anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "game/companion/Firu_Stages.h"

using engine::Vec3;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Firu_StagesTest : public ::testing::Test {
protected:
    engine::World world;
    Firu_Stages* dog = nullptr;
    engine::Animation* sitting = nullptr;

    void SetUp() override {
        engine::Layers::ResetToDefaults();
        engine::Random::InitState(3);
        world.MakeCurrent();
    }
    // The points, clip, speed and pause are set inside one creation batch, and OnValidate is
    // called by hand after them so that it sees the final values.
    void Make(const std::vector<Vector3>& points, float speed = 2, float pause = 3) {
        world.BeginCreationBatch();
        engine::GameObject* root = world.CreateGameObject("Firu");
        root->transform().SetPosition(Vector3(0, 0, 0));
        dog = root->AddComponent<Firu_Stages>();
        for (size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* p = world.CreateGameObject("P" + std::to_string(i));
            p->transform().SetPosition(points[i]);
            dog->movePoints.emplace_back(&p->transform());
        }
        sitting = root->AddComponent<engine::Animation>();
        sitting->AddClip("Firu_Sentado", 3, false);
        dog->idleAnimations.emplace_back(sitting);
        dog->moveSpeed = speed;
        dog->timeBetweenMoves = pause;
        dog->OnValidate();
        world.EndCreationBatch();
    }
    Vector3 at() const { return dog->transform().position(); }
};

TEST_F(Firu_StagesTest, IdlesThenWalksToTheNextPointInAStraightLineAtItsSpeed) {
    Make({Vector3(0, 0, 0), Vector3(6, 0, 0), Vector3(6, 0, 8)});
    world.Step(kFrame);
    EXPECT_TRUE(sitting->isPlaying());
    // With one frame already stepped this ends a frame short of the 3 s pause, so the dog must
    // still stand at the first point.
    world.RunFor(3 - 2 * kFrame);
    EXPECT_FALSE(dog->isMoving());
    EXPECT_TRUE(Vec3::Equal(at(), Vector3(0, 0, 0)));
    world.RunFor(3 * kFrame + 1.5);  // 1.5 s of a 3 s walk
    EXPECT_TRUE(dog->isMoving());
    EXPECT_EQ(dog->currentMovePointIndex(), 1);
    EXPECT_NEAR(at().x, 3.0f, 0.1f);
    EXPECT_NEAR(at().z, 0.0f, 1e-4f);
    world.RunFor(1.5 + 2 * kFrame);
    EXPECT_FALSE(dog->isMoving());
    EXPECT_TRUE(Vec3::Equal(at(), Vector3(6, 0, 0)));
    // Then on to the third point, and round to the first.
    world.RunFor(3 + 4 + 0.1);
    EXPECT_TRUE(Vec3::Equal(at(), Vector3(6, 0, 8)));
    // The way back is the diagonal of 6 m and 8 m, 10 m long, so 5 s of walking at 2 m/s follow
    // the 3 s pause.
    world.RunFor(3 + 5 + 0.1);
    EXPECT_TRUE(Vec3::Equal(at(), Vector3(0, 0, 0)));
    EXPECT_EQ(dog->currentMovePointIndex(), 0);
}

TEST_F(Firu_StagesTest, ASinglePointIsWalkedToOnceAndLaterWalksHaveNoLength) {
    Make({Vector3(2, 0, 0)}, 2, 1);
    world.RunFor(1 + 1 + 0.1);
    EXPECT_TRUE(Vec3::Equal(at(), Vector3(2, 0, 0)));
    // 200 frames are about 3.3 s, longer than three 1 s pauses, so walks from the point to itself
    // fall due in here and must never show as movement.
    for (int i = 0; i < 200; ++i) {
        world.Step(kFrame);
        EXPECT_FALSE(dog->isMoving());
        EXPECT_TRUE(Vec3::Equal(at(), Vector3(2, 0, 0)));
    }
}

TEST_F(Firu_StagesTest, NoPointsOrNoSpeedNeverBreakTheDog) {
    Make({}, 0, 1);
    EXPECT_GT(dog->moveSpeed, 0.0f);
    world.RunFor(5);
    EXPECT_TRUE(Vec3::Equal(at(), Vector3(0, 0, 0)));
    EXPECT_FALSE(dog->isMoving());
}

}  // namespace
