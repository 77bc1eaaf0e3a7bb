/*
 * Covers the farmer of the chicken chase: running by stick and keyboard, catching, carrying,
 * handing over and being held. A catch picks its chicken at once, shows it in his arms at the
 * clip's event at 0.35 s and frees him after two seconds. The level's own hold through StopPlayer
 * stands above that and cancels a pending release. The tests step just short of these moments and
 * then just past them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Rotation.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/player/JoystickSelection.h"
#include "game/bonus/PlayerBL.h"
#include "tests/game/bonus/ChaseTestScene.h"

using engine::Vec3;
using engine::Vector3;

namespace ChaseTest {

class PlayerBLTest : public ChaseScene {
protected:
    void SetUp() override {
        ChaseScene::SetUp();
        MakeFarmer(Vector3(0, 0, 0));
        MakePoints({Vector3(-15, 0, 15), Vector3(15, 0, 15), Vector3(15, 0, -15)});
        world.Step(kFrame);
    }
    bool Playing(const char* state) const {
        return farmer->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName(state);
    }
    engine::GameObject* arms() const { return farmer->chickenGrabbed.Get(); }
};

TEST_F(PlayerBLTest, RunsWhereTheStickPointsAsTheCameraSeesIt) {
    Stick(1, 0);  // screen right is +z for the rig looking along -x
    world.RunFor(1);
    Vector3 v = farmer->GetComponent<engine::Rigidbody>()->velocity();
    // 5.5 m/s is his full running speed, reached well within the second.
    EXPECT_NEAR(v.z, 5.5f, 0.2f);
    EXPECT_NEAR(v.x, 0.0f, 0.2f);
    EXPECT_GT(farmer->transform().forward().z, 0.95f);
    EXPECT_TRUE(farmer->GetComponent<engine::Animator>()->GetBool("IsMoving"));
}

TEST_F(PlayerBLTest, TheKeyboardAndTheStickAddUpAndOnlyTheTopIsLimited) {
    world.BeginCreationBatch();
    auto* selection = world.CreateGameObject("Joysticks")->AddComponent<JoystickSelection>();
    auto* stick = world.CreateGameObject("Fijo")->AddComponent<engine::VirtualJoystick>();
    selection->touchFixedJoystick = stick;
    farmer->leftJoystick = selection;
    world.EndCreationBatch();
    struct Case {
        float keyboard, stick, expected;
    };
    // The sum is capped at 1 from above only: 1 + 1 gives 1, while -1 - 1 stays -2. Inside the
    // range it passes unchanged, as 0.5 + 0.25 = 0.75.
    for (Case c : {Case{-1, -1, -2}, Case{1, 1, 1}, Case{0.5f, 0.25f, 0.75f}, Case{0, -0.5f, -0.5f}}) {
        world.input().SetAxis("Vertical", c.keyboard);
        stick->SetInput(0, c.stick);
        world.Step(kFrame);
        EXPECT_FLOAT_EQ(farmer->inputAxis().z, c.expected);
        EXPECT_FLOAT_EQ(farmer->inputAxis().y, 0.0f);
    }
}

TEST_F(PlayerBLTest, WithTheFacingTestOnTheVelocityStaysWhileTheTestFails) {
    struct Case {
        float threshold;
        bool applied;
    };
    // He may move while the dot is below the threshold: 5.5 is under 100, so the velocity is
    // applied, but not under 0.5, so it stays as it was.
    for (Case c : {Case{100, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.threshold);
        auto* body = farmer->GetComponent<engine::Rigidbody>();
        farmer->waitFullRotation = true;
        farmer->minAngleToMove = c.threshold;
        // The test takes the stick as it is, not as the camera turns it: facing +x, the stick's
        // right gives a dot of 5.5 while he runs along +z.
        farmer->transform().SetRotation(engine::Rotation::Euler(0, 90, 0));
        // A failed test leaves the velocity alone, so it has to start from zero for the check
        // below to mean anything.
        body->SetVelocity(Vector3(0, 0, 0));
        Stick(1, 0);
        world.StepFrames(3);
        EXPECT_EQ(farmer->allowToMoveOnRotation, c.applied);
        EXPECT_EQ(std::abs(body->velocity().z) > 1.0f, c.applied);
        Stick(0, 0);
        world.StepFrames(3);
    }
}

TEST_F(PlayerBLTest, ACatchWithNothingInReachStillHoldsForTwoSecondsWithEmptyArms) {
    farmer->InnerCatch();
    EXPECT_TRUE(Playing("Catch"));
    EXPECT_TRUE(farmer->stopPlayer());
    Stick(1, 0);
    // The stick is held through the whole catch. He must stay put until the two seconds are over
    // and then set off without a new input.
    world.RunFor(2 - 2 * kFrame);
    EXPECT_TRUE(farmer->stopPlayer());
    EXPECT_LT(farmer->transform().position().z, 0.05f);
    EXPECT_FALSE(arms()->activeSelf());
    world.RunFor(3 * kFrame);
    EXPECT_FALSE(farmer->stopPlayer());
    EXPECT_FALSE(farmer->isCarrying());
    world.RunFor(0.5);
    // Half a second at 5.5 m/s gives up to about 2.7 m, so 1 m leaves room for speeding up.
    EXPECT_GT(farmer->transform().position().z, 1.0f);
}

TEST_F(PlayerBLTest, OfTwoChickensInReachTheNearerIsTakenAndShownAtTheClipsEvent) {
    // Made first and 0.8 m away, against about 0.54 m for the other, so choosing by order of
    // creation would pick the wrong one.
    BonusLevel::ChickenBL* far = MakeChicken(Vector3(0.8f, 0, 0));
    BonusLevel::ChickenBL* near = MakeChicken(Vector3(-0.5f, 0, 0.2f));
    world.Step(kFrame);
    farmer->InnerCatch();
    // The choice is made at once, but his arms stay empty until the clip reaches its grab.
    EXPECT_EQ(farmer->carriedChicken(), near);
    EXPECT_FALSE(arms()->activeSelf());
    world.RunFor(0.35 + 2 * kFrame);  // the "Catch" clip grabs at 0.35 s
    EXPECT_TRUE(arms()->activeSelf());
    EXPECT_TRUE(near->isGrabbed());
    EXPECT_FALSE(near->objectsToDeactivate[0]->activeSelf());
    EXPECT_FALSE(far->isGrabbed());
}

TEST_F(PlayerBLTest, CatchingAgainDuringAnEmptyHandedHoldRestartsTheTwoSeconds) {
    farmer->InnerCatch();
    world.RunFor(1.5);
    farmer->InnerCatch();
    // Three seconds after the first catch, whose hold would have ended at two. The second catch
    // began at 1.5 s, so he is free at 3.5 s.
    world.RunFor(1.5);
    EXPECT_TRUE(farmer->stopPlayer());
    world.RunFor(0.5 + 2 * kFrame);
    EXPECT_FALSE(farmer->stopPlayer());
}

TEST_F(PlayerBLTest, CatchingWhileCarryingDoesNothing) {
    BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0.5f, 0, 0));
    world.Step(kFrame);
    farmer->InnerCatch();
    world.RunFor(2.1);
    ASSERT_EQ(farmer->carriedChicken(), chicken);
    ASSERT_FALSE(farmer->stopPlayer());
    farmer->InnerCatch();
    // A refused catch must not start a new hold either.
    EXPECT_FALSE(farmer->stopPlayer());
    EXPECT_EQ(farmer->carriedChicken(), chicken);
}

TEST_F(PlayerBLTest, HandingTheChickenOverEmptiesHisArmsOnceAndEmptyHandedChangesNothing) {
    EXPECT_EQ(farmer->GetChicken(), nullptr);
    BonusLevel::ChickenBL* chicken = MakeChicken(Vector3(0.5f, 0, 0));
    world.Step(kFrame);
    farmer->InnerCatch();
    // Past the grab at 0.35 s, so his arms are full when the chicken is taken from him.
    world.RunFor(0.5);
    ASSERT_TRUE(arms()->activeSelf());
    EXPECT_EQ(farmer->GetChicken(), chicken);
    EXPECT_FALSE(arms()->activeSelf());
    EXPECT_EQ(farmer->GetChicken(), nullptr);
}

TEST_F(PlayerBLTest, TheLevelsHoldCancelsAPendingCatchAndRefusesNewOnes) {
    farmer->InnerCatch();
    world.RunFor(1);
    farmer->StopPlayer(true);  // the time ran out mid-catch
    // The pending catch would have let him go one second from here.
    world.RunFor(3);
    EXPECT_TRUE(farmer->stopPlayer());
    farmer->InnerCatch();
    // Refused means that not even the clip starts.
    EXPECT_FALSE(Playing("Catch"));
    world.RunFor(3);
    EXPECT_TRUE(farmer->stopPlayer());
}

TEST_F(PlayerBLTest, TheWinShowsConfettiAndTheWinPose) {
    farmer->PlayerWon();
    EXPECT_TRUE(farmer->confetti->activeSelf());
    EXPECT_TRUE(Playing("Win"));
}

}  // namespace ChaseTest
