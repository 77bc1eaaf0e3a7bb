/*
 * Checks what follows the chase's result: the farmer is held, the controls are switched off and
 * the win or lose screen fades in over half a second. A win first waits two seconds while he
 * celebrates, and a loss fades at once. Most tests call VictoryCondition directly; one lets the
 * house's clock run out, so the link from the result to the end is covered too.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/bonus/EndGame.h"
#include "game/flow/GameOverManager.h"
#include "tests/game/bonus/ChaseTestScene.h"

using engine::Vector3;

namespace ChaseTest {

class EndGameTest : public ChaseScene {
protected:
    void SetUp() override {
        ChaseScene::SetUp();
        MakeFarmer(Vector3(0, 0, 0));
        MakePoints({Vector3(10, 0, 10), Vector3(-10, 0, 0)});
        MakeHouse(Vector3(-13.5f, 0, 0), 2, 3, 10);
        world.Step(kFrame);
    }
};

TEST_F(EndGameTest, AWinHoldsTheFarmerInHisPoseAndFadesTheWinScreenInTwoSecondsLater) {
    end->VictoryCondition(true);
    EXPECT_FALSE(controls->interactable());
    EXPECT_FALSE(controls->blocksRaycasts());
    EXPECT_TRUE(farmer->stopPlayer());
    EXPECT_TRUE(farmer->confetti->activeSelf());
    EXPECT_TRUE(farmer->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName("Win"));
    // Two frames short of the pause; the next run crosses it and goes 0.25 s into the fade, where
    // alpha should be near 0.5.
    world.RunFor(2 - 2 * kFrame);
    EXPECT_FLOAT_EQ(winScreen->alpha(), 0);
    EXPECT_FALSE(winScreen->blocksRaycasts());
    world.RunFor(2 * kFrame + 0.25);
    EXPECT_TRUE(winScreen->blocksRaycasts());
    EXPECT_GT(winScreen->alpha(), 0.3f);
    EXPECT_LT(winScreen->alpha(), 0.7f);
    // The screen blocks touches from the start of the fade but takes them only once it is fully
    // shown.
    EXPECT_FALSE(winScreen->interactable());
    world.RunFor(0.3);
    EXPECT_FLOAT_EQ(winScreen->alpha(), 1);
    EXPECT_TRUE(winScreen->interactable());
    EXPECT_FLOAT_EQ(loseScreen->alpha(), 0);
}

TEST_F(EndGameTest, ALossShowsTheDefeatPanelAndFadesTheLoseScreenInAtOnceOverHalfASecond) {
    engine::GameObject* panel = world.CreateGameObject("GameOver", &loseScreen->gameObject());
    // Starts hidden, so that only the defeat can have shown it.
    panel->SetActive(false);
    loseScreen->gameObject().AddComponent<DefaultNamespace::GameOverManager>()->GameOver = panel;
    end->VictoryCondition(false);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(farmer->stopPlayer());
    EXPECT_FALSE(farmer->confetti->activeSelf());
    EXPECT_TRUE(loseScreen->blocksRaycasts());
    world.RunFor(0.25);
    EXPECT_GT(loseScreen->alpha(), 0.3f);
    EXPECT_LT(loseScreen->alpha(), 0.7f);
    world.RunFor(0.3);
    EXPECT_FLOAT_EQ(loseScreen->alpha(), 1);
    EXPECT_TRUE(loseScreen->interactable());
    EXPECT_FLOAT_EQ(winScreen->alpha(), 0);
}

TEST_F(EndGameTest, ACatchInTheLastSecondsNeverFreesTheFarmerAfterTheEnd) {
    house->timeRemaining = 1;
    house->StartTimer();
    world.RunFor(0.5);
    // Caught at 0.5 s, he would be freed at 2.5 s, well after the clock ends at 1 s. The four
    // seconds below pass that moment, and the level's hold must win.
    farmer->InnerCatch();
    ASSERT_TRUE(RunUntil([&] { return house->resultDecided(); }, 1));
    world.RunFor(4);
    EXPECT_TRUE(farmer->stopPlayer());
    Stick(1, 0);
    world.RunFor(1);
    // Stick right would run him along +z, so a z near 0 shows that he stood still.
    EXPECT_LT(farmer->transform().position().z, 0.05f);
}

TEST_F(EndGameTest, LeavingTheSceneDuringTheWinPauseEndsTheSequence) {
    end->VictoryCondition(true);
    world.RunFor(1);
    // One second into the two-second pause. The screens are separate objects and still exist, so a
    // wait that outlived its owner would show up as a rising alpha.
    world.DestroyImmediate(&end->gameObject());
    world.RunFor(3);
    EXPECT_FLOAT_EQ(winScreen->alpha(), 0);
    EXPECT_FALSE(winScreen->interactable());
}

}  // namespace ChaseTest
