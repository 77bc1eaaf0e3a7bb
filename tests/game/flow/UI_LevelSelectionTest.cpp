/*
 * Checks the level selection from stored progress to the start of a load. The fixture fills the
 * store, makes the SaveGame that reads it and builds a panel of cells, which take their number,
 * lock and coin label from these. A press on an open cell then fades the panel and, after a wait,
 * hands the level's scene to the loader.
 */
#include "game/flow/UI_LevelSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestWorld.h"
#include "engine/data/AssetDatabase.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinsPerLevelConfig.h"
#include "game/flow/FakeLoading.h"
#include "game/flow/UI_LevelCell.h"

using namespace Menu;
using flowtest::FlowTestWorld;

namespace {

// The level selection panel with `cells` cells under "Celdas", each with a button, a coin label
// and a padlock; the store holds `lastLevelCleared`.
struct Selection {
    Selection(FlowTestWorld& f, int lastLevelCleared, int cellCount = 5, float timeToWait = 1.2f) {
        // The order matters: the SaveGame takes its values from the store as it starts, so the
        // progress must be written first, and the cells need the SaveGame to set their locks.
        engine::PlayerPrefs::Current().SetInt("LastLevelCleared", lastLevelCleared);
        f.MakeSaveGame();
        auto coins = engine::AssetDatabase::Get<Save::CoinsPerLevelConfig>("assets/Coins.json");
        f.world.BeginCreationBatch();
        engine::GameObject* menu = f.world.CreateGameObject("MenuCanvas");
        menuGroup = menu->AddComponent<engine::CanvasGroup>();
        engine::GameObject* panel = f.world.CreateGameObject("Niveles", menu);
        panelGroup = panel->AddComponent<engine::CanvasGroup>();
        selection = panel->AddComponent<UI_LevelSelection>();
        selection->selectionCanvasGroup = menuGroup;
        // Counted from the press to the start of the load, so it has to be longer than the fade
        // for the panel to be gone by then.
        selection->timeToWait = timeToWait;
        engine::GameObject* container = f.world.CreateGameObject("Celdas", panel);
        for (int i = 0; i < cellCount; ++i) {
            engine::GameObject* c = f.world.CreateGameObject("Celda" + std::to_string(i + 1), container);
            auto* cell = c->AddComponent<UI_LevelCell>();
            cell->coinsPerLevelConfig = coins;
            cell->goToLevelButton = c->AddComponent<engine::Button>();
            cell->bitCoinText = f.world.CreateGameObject("Monedas", c)->AddComponent<engine::Text>();
            cell->blocker = f.world.CreateGameObject("Candado", c);
            cell->OnValidate();  // as the scene loader does after the authored values
            cells.push_back(cell);
        }
        f.world.EndCreationBatch();
        f.Frames(1);
    }
    // One entry per cell in order, true where the padlock is active.
    std::vector<bool> Locks() const {
        std::vector<bool> out;
        for (auto* c : cells) out.push_back(c->blocker->activeSelf());
        return out;
    }

    engine::CanvasGroup* menuGroup;
    engine::CanvasGroup* panelGroup;
    UI_LevelSelection* selection;
    std::vector<UI_LevelCell*> cells;
};

TEST(UI_LevelSelection, OpensTheLevelsTheProgressAllows) {
    struct Case {
        int lastLevelCleared;
        std::vector<bool> locked;
    };
    // A cell is open when its level is at most the last cleared one plus 1. With 1 cleared, levels
    // 1 and 2 are open; with 4 cleared, 4 + 1 = 5 opens them all, and 5 cleared changes nothing
    // more.
    const Case cases[] = {
        {1, {false, false, true, true, true}},
        {2, {false, false, false, true, true}},
        {4, {false, false, false, false, false}},
        {5, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        // Each case gets a new world, because a SaveGame that is already there would keep its
        // values and a second one would give way to it.
        FlowTestWorld f;
        Selection s(f, c.lastLevelCleared);
        EXPECT_EQ(s.Locks(), c.locked) << "last level cleared " << c.lastLevelCleared;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s.cells[i]->level, i + 1);
    }
}

TEST(UI_LevelSelection, ALockedCellDoesNothingWhenPressed) {
    FlowTestWorld f;
    DefaultNamespace::FakeLoading* loader = f.MakeLoader();
    Selection s(f, 1);
    EXPECT_TRUE(s.cells[2]->goToLevelButton->Click()) << "still clickable, but with no listener";
    f.world.RunFor(2);
    EXPECT_FALSE(loader->isWorking);
    // The menu still takes input, so a press on a locked cell has not started the fade either.
    EXPECT_TRUE(s.menuGroup->interactable());
}

TEST(UI_LevelSelection, AnOpenCellFadesThePanelAndLoadsItsLevel) {
    FlowTestWorld f;
    DefaultNamespace::FakeLoading* loader = f.MakeLoader();
    Selection s(f, 1);
    EXPECT_TRUE(s.cells[1]->goToLevelButton->Click());
    EXPECT_FALSE(s.menuGroup->interactable());
    EXPECT_FALSE(s.panelGroup->interactable());
    // The panel's groups no longer take input, and a button below them refuses the click and
    // returns false.
    EXPECT_FALSE(s.cells[0]->goToLevelButton->Click()) << "a second press has no effect";
    f.world.RunFor(0.5);
    // The fade lasts 1 s and the wait 1.2 s, both from the press. At 0.5 s alpha is 1 - 0.5 = 0.5,
    // at 1.1 s it is 0 with the loader still idle, and at 1.25 s the load has begun.
    EXPECT_NEAR(s.panelGroup->alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(loader->isWorking);
    f.world.RunFor(0.6);
    EXPECT_EQ(s.panelGroup->alpha(), 0.0f);
    EXPECT_FALSE(loader->isWorking);
    f.world.RunFor(0.15);
    EXPECT_TRUE(loader->isWorking);
    EXPECT_EQ(loader->sceneToLoad, "Level_2");
}

TEST(UI_LevelSelection, ASixthCellIsReportedAndStaysLocked) {
    FlowTestWorld f;
    DefaultNamespace::FakeLoading* loader = f.MakeLoader();
    // Progress 5 would open level 5 + 1 = 6 by the usual rule, so the lock on the sixth cell comes
    // from the limit of five levels.
    Selection s(f, 5, 6);
    EXPECT_TRUE(f.Logged("is cell 6"));
    EXPECT_TRUE(s.cells[5]->blocker->activeSelf());
    s.cells[5]->goToLevelButton->Click();
    f.world.RunFor(2);
    EXPECT_FALSE(loader->isWorking);
}

TEST(UI_LevelCell, ShowsTheRecordAgainstTheLevelsCoins) {
    FlowTestWorld f;
    // The records are stored before the fixture is built, since its SaveGame reads them then.
    engine::PlayerPrefs::Current().SetInt("Level1", 3);
    engine::PlayerPrefs::Current().SetInt("Level2", 15);
    Selection s(f, 1);
    // The record is red while it is below the level's total and green once it reaches it: 3 of 12
    // is red, 15 of 15 green. A level without a record shows a red 0.
    EXPECT_EQ(s.cells[0]->bitCoinText->text(), "<color=red>3</color>/12");
    EXPECT_EQ(s.cells[1]->bitCoinText->text(), "<color=green>15</color>/15");
    EXPECT_EQ(s.cells[2]->bitCoinText->text(), "<color=red>0</color>/16");
    EXPECT_EQ(UI_LevelCell::CoinsLabel(10, 10), "<color=green>10</color>/10");
}

TEST(UI_LevelCell, ACellAuthoredInactiveKnowsItsNumber) {
    FlowTestWorld f;
    engine::GameObject* container = f.world.CreateGameObject("Celdas");
    f.world.CreateGameObject("first", container);
    f.world.CreateGameObject("second", container);
    engine::GameObject* third = f.world.CreateGameObject("third", container);
    third->SetActive(false);
    // The number comes from the place among the container's children, counted from 1, so the third
    // child gets 3 although it is inactive and no frame has run.
    auto* cell = third->AddComponent<UI_LevelCell>();
    cell->OnValidate();
    EXPECT_EQ(cell->level, 3);
}

}  // namespace
