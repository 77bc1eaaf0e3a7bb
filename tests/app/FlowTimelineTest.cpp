/*
 * Drives saves, panels and the loading screen in a world and checks the lines a timeline writes
 * about them. Each frame steps the world and then lets the timeline look, and its callback adds
 * every line to a list that the tests empty after reading. A quiet first frame comes before the
 * changes under test, so the lines that follow tell of those changes alone.
 */
#include "app/FlowTimeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/CanvasWin.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SaveGame.h"
#include "tests/game/GameContent.h"

namespace {

class FlowTimelineTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    // Puts an empty store in place and keeps the one it replaced. Being declared before the world,
    // it runs first, so the world and the timeline are built with the test's store already
    // current.
    std::unique_ptr<engine::PlayerPrefs> previous = engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>());
    engine::World world;
    std::vector<std::string> lines;
    // The callback writes into lines and the timeline refers to the world, so it is declared after
    // both and destroyed before them.
    app::FlowTimeline timeline{world, [this](const std::string& l) { lines.push_back(l); }};

    ~FlowTimelineTest() override { engine::PlayerPrefs::SetCurrent(std::move(previous)); }
    void Frame() {
        world.Step(1.0f / 60.0f);
        timeline.AfterFrame();
    }
    // Hands over the lines and leaves the list empty, so each check sees only what came since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST_F(FlowTimelineTest, TellsSavesWithTheirKeysButNotWhatWasRead) {
    // Stored before the timeline's first frame, so this value must not show up as a save.
    engine::PlayerPrefs::Current().SetInt("Level2", 4);
    world.MakeCurrent();
    auto* save = world.CreateGameObject("Singletons")->AddComponent<Save::SaveGame>();
    Frame();
    EXPECT_TRUE(Take().empty()) << "reading the store is not saving";
    save->saveData.SaveBTCPerLevel(2, 6);
    save->saveData.SaveLevelLastLevelCleared(2);
    save->saveData.brightnessValue = 0.5f;
    save->saveData.SaveBrightness();
    Frame();
    // The lines do not follow the order of the calls: brightness was saved last and is told first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"saved BrightnessValue=0.50", "saved LastLevelCleared=2", "saved Level2=6"}));
}

TEST_F(FlowTimelineTest, TellsPanelsPauseAndTheLoadingScreen) {
    world.MakeCurrent();
    engine::GameObject* o = world.CreateGameObject("Pausa");
    auto* group = o->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    auto* pause = o->AddComponent<DefaultNamespace::PauseMenu>();
    pause->canvasGroup = group;
    engine::GameObject* v = world.CreateGameObject("Victoria");
    auto* win = v->AddComponent<DefaultNamespace::CanvasWin>();
    win->canvasGroup = v->AddComponent<engine::CanvasGroup>();
    win->canvasGroup->SetBlocksRaycasts(false);
    // Both panels must outlive the change of scene that the loader makes further down.
    world.DontDestroyOnLoad(o);
    world.DontDestroyOnLoad(v);
    auto* loader = world.CreateGameObject("Loader")->AddComponent<DefaultNamespace::FakeLoading>();
    Frame();
    EXPECT_TRUE(Take().empty());

    pause->ShowMenu();
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"pause panel shown", "paused"}));
    pause->HideMenu();
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"pause panel hidden", "resumed"}));
    win->ShowCanvas(1);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"victory panel shown"}));
    loader->LoadScene("Menu");
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"loading screen for Menu"}));
    // At most 300 frames, five seconds at 60 fps, so a loader that never finishes fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 300 && loader->isWorking; ++i) Frame();
    std::vector<std::string> rest = Take();
    ASSERT_FALSE(rest.empty());
    // Only the last line is fixed; others may come before it while the scene loads.
    EXPECT_EQ(rest.back(), "loading screen done");
}

}  // namespace
