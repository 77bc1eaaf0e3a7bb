/*
 * Checks the victory panel: the coin text it shows and where its two buttons lead. Panel puts a
 * counter, the panel and its canvas group on one object and takes the coin table from the test
 * fixtures. A test sets the counter by hand, calls ShowCanvas with the level just won, then
 * presses on through GoToNextScene or GoToMenu, with or without a loader in the world.
 */
#include "game/flow/CanvasWin.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/CaratulaBTC.h"
#include "game/flow/CoinsPerLevelConfig.h"
#include "game/flow/FakeLoading.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

struct Panel {
    explicit Panel(FlowTestWorld& f) {
        engine::GameObject* o = f.world.CreateGameObject("Victoria");
        counter = o->AddComponent<CaratulaBTC>();
        win = o->AddComponent<CanvasWin>();
        win->canvasGroup = group = o->AddComponent<engine::CanvasGroup>();
        // The group starts invisible and lets clicks through, so what the tests see afterwards
        // comes from ShowCanvas.
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        win->bitCoinQuantity = text = f.world.CreateGameObject("Cantidad", o)->AddComponent<engine::Text>();
        win->caratulaBtc = counter;
        win->coinsPerLevel = engine::AssetDatabase::Get<Save::CoinsPerLevelConfig>("assets/Coins.json");
    }
    CaratulaBTC* counter;
    CanvasWin* win;
    engine::CanvasGroup* group;
    engine::Text* text;
};

TEST(CanvasWin, ShowsTheCatchAgainstTheLevelsCoinsAndGoesOn) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    Panel p(f);
    p.counter->btcs = 12;
    p.win->ShowCanvas(3);
    EXPECT_EQ(p.text->text(), "12/16");
    EXPECT_TRUE(p.win->isShown());
    EXPECT_TRUE(p.group->interactable());
    p.win->GoToNextScene();
    // The buttons go dead as soon as one is used, while the transition is still running.
    EXPECT_FALSE(p.group->interactable());
    EXPECT_EQ(loader->sceneToLoad, "Level_4");
    EXPECT_TRUE(loader->isWorking);
}

TEST(CanvasWin, TheMenuButtonGoesThroughTheLoader) {
    FlowTestWorld f;
    FakeLoading* loader = f.MakeLoader();
    Panel p(f);
    p.win->ShowCanvas(1);
    p.win->GoToMenu();
    EXPECT_EQ(loader->sceneToLoad, "Menu");
    // StepUntil gives -1 when it runs out of time, so this one check fails both on a jump that
    // skips the loading screen and on one that never ends.
    EXPECT_GT(f.StepUntil([&] { return !loader->isWorking; }), 2.0);
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

TEST(CanvasWin, ALevelWithoutACoinRowShowsTheCatchAlone) {
    FlowTestWorld f;
    Panel p(f);
    p.counter->btcs = 2;
    p.win->ShowCanvas(7);
    EXPECT_EQ(p.text->text(), "2");
}

TEST(CanvasWin, WithoutALoaderTheNextLevelLoadsAtOnce) {
    FlowTestWorld f;
    Panel p(f);
    p.win->ShowCanvas(1);
    p.win->GoToNextScene();
    // No loader was made here, so a single frame is enough for the scene to change.
    f.Frames(1);
    EXPECT_EQ(f.scenes().activeSceneName(), "Level_2");
    EXPECT_TRUE(f.Logged("no loading screen"));
}

}  // namespace
