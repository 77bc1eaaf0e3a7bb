/*
 * Checks that the pause menu stops the game through the global time scale. Showing the menu sets
 * the scale to 0 and hiding it sets 1, while leaving for the main menu keeps 0 until the loader
 * has finished.
 */
#include "game/flow/PauseMenu.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/FakeLoading.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

struct Pause {
    explicit Pause(FlowTestWorld& f) {
        engine::GameObject* o = f.world.CreateGameObject("Pausa");
        group = o->AddComponent<engine::CanvasGroup>();
        // The panel starts transparent and closed to input, so an interactable group later on is
        // the menu's doing.
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        menu = o->AddComponent<PauseMenu>();
        menu->canvasGroup = group;
    }
    engine::CanvasGroup* group;
    PauseMenu* menu;
};

TEST(PauseMenu, KeyPStopsScaledTimeAndContinuarResumes) {
    FlowTestWorld f;
    Pause p(f);
    f.Frames(2);
    const double before = engine::Time::time();
    // One frame with the key down is enough to open the menu.
    f.world.input().SetKey("p", true);
    f.Frames(1);
    f.world.input().SetKey("p", false);
    EXPECT_TRUE(p.menu->isShown());
    EXPECT_TRUE(p.group->interactable());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const double paused = engine::Time::time();
    f.Frames(60);
    EXPECT_EQ(engine::Time::time(), paused) << "scaled time stands still";
    // Shows that the clock did run before the pause, so the equal readings above are not those of
    // a clock that never moved.
    EXPECT_GT(paused, before);

    p.menu->HideMenu();
    EXPECT_FALSE(p.menu->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    f.Frames(60);
    // At 60 frames a second, 60 frames add 1 s; the tolerance of 0.02 allows for about one frame,
    // 1 / 60 = 0.017.
    EXPECT_NEAR(engine::Time::time() - paused, 1.0, 0.02);
}

TEST(PauseMenu, TheMenuButtonLeavesTimeRestoredByTheLoader) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    Pause p(f);
    p.menu->ShowMenu();
    p.menu->GoToMenu();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused while the loading screen works";
    // The loader gets through its work although the scale is 0, so its waits cannot hang on scaled
    // time.
    EXPECT_GT(f.StepUntil([&] { return !loader->isWorking; }), 2.5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

}  // namespace
