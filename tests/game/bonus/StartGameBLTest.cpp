/*
 * Follows the opening of the chase from the first frame to play: music starts, the farmer and the
 * controls are held, and a presentation panel stands for four seconds and fades in half a second.
 * Only when the fade is done are the farmer and the controls freed and the clock started. If a
 * loading screen is still at work, the panel waits for it while the farmer is already held.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/bonus/StartGameBL.h"
#include "game/flow/FakeLoading.h"
#include "tests/game/bonus/ChaseTestScene.h"

using engine::Vector3;

namespace ChaseTest {

class StartGameBLTest : public ChaseScene {
protected:
    BonusLevel::StartGameBL* start = nullptr;
    engine::GameObject* panel = nullptr;
    engine::CanvasGroup* panelFade = nullptr;
    engine::AudioSource* music = nullptr;

    void SetUp() override {
        ChaseScene::SetUp();
        MakeFarmer(Vector3(0, 0, 0));
        MakePoints({Vector3(10, 0, 10), Vector3(-10, 0, 0)});
        MakeHouse(Vector3(-13.5f, 0, 0), 2, 3, 10);
        world.BeginCreationBatch();
        panel = world.CreateGameObject("Presentacion");
        // Starts hidden, so that its showing can only come from the opening sequence.
        panel->SetActive(false);
        panelFade = panel->AddComponent<engine::CanvasGroup>();
        engine::GameObject* flow = world.CreateGameObject("Inicio");
        music = flow->AddComponent<engine::AudioSource>();
        music->SetPlayOnAwake(false);
        music->SetClip(engine::AudioClip::Make("granja", 60));
        start = flow->AddComponent<BonusLevel::StartGameBL>();
        start->chickenHouse = house;
        start->bossPresentation = panel;
        start->bossPresentationCanvasGroup = panelFade;
        start->baseGameSource = music;
        start->canvasGroup = controls;
        start->player = farmer;
        world.EndCreationBatch();
    }
};

TEST_F(StartGameBLTest, HoldsEverythingThroughThePresentationThenStartsThePlayAndTheClock) {
    // The fixture takes no step itself, so this is the frame in which the sequence begins.
    world.Step(kFrame);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(farmer->stopPlayer());
    EXPECT_FALSE(controls->interactable());
    EXPECT_TRUE(panel->activeSelf());
    farmer->InnerCatch();  // refused while the level holds him
    EXPECT_FALSE(farmer->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName("Catch"));

    world.RunFor(4 - 2 * kFrame);
    EXPECT_FLOAT_EQ(panelFade->alpha(), 1);
    EXPECT_EQ(timerLabel->text(), "03:00");
    // Halfway through the fade, when play and clock must still be waiting.
    world.RunFor(2 * kFrame + 0.25);
    EXPECT_GT(panelFade->alpha(), 0.3f);
    EXPECT_LT(panelFade->alpha(), 0.7f);
    EXPECT_TRUE(farmer->stopPlayer());
    EXPECT_FALSE(house->timerIsRunning);

    world.RunFor(0.3);
    EXPECT_FLOAT_EQ(panelFade->alpha(), 0);
    EXPECT_FALSE(farmer->stopPlayer());
    EXPECT_TRUE(controls->interactable());
    EXPECT_TRUE(house->timerIsRunning);
    EXPECT_TRUE(start->playing());
    world.RunFor(1.1);
    // The clock started when the fade ended, about 0.05 s before this last run, so roughly 178.85
    // s are left, shown as 02:58.
    EXPECT_EQ(timerLabel->text(), "02:58");
}

TEST_F(StartGameBLTest, WaitsForTheLoadingScreenToFinishFirst) {
    engine::GameObject* kept = world.CreateGameObject("Singletons");
    auto* loader = kept->AddComponent<DefaultNamespace::FakeLoading>();
    // The sequence finds the loader through this shared instance, so it must be set before the
    // first step.
    ASSERT_EQ(DefaultNamespace::FakeLoading::Instance.Get(), loader);
    loader->isWorking = true;
    // Longer than the whole opening of 4.5 s, so a sequence that ignored the loader would be over
    // by now.
    world.RunFor(6);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(farmer->stopPlayer());
    loader->isWorking = false;
    // Four seconds of panel and half a second of fade, with 0.1 s to spare.
    world.RunFor(4.6);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(start->playing());
    EXPECT_FALSE(farmer->stopPlayer());
}

}  // namespace ChaseTest
