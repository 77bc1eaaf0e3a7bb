/*
 * Checks what winning a level saves and when the victory panel follows. Ending writes the stored
 * values, lets the save state read them and builds counter, panel and ending; a test then sets the
 * catch and calls FinishGame. Saving happens inside that call, while the panel comes four seconds
 * of game time later. The remaining tests cover pause, a bad level number, a missing save state
 * and a scene change during the wait.
 */
#include "game/flow/GameEnding.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/CanvasWin.h"
#include "game/flow/CaratulaBTC.h"
#include "game/flow/CoinsPerLevelConfig.h"
#include "game/flow/SaveGame.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

// A level's ending with its coin counter and victory panel; the save state wakes with the stored
// values given.
struct Ending {
    // The store has to be written before MakeSaveGame, since the save state reads it on waking.
    // The world is held by reference and must outlive this object.
    explicit Ending(FlowTestWorld& f, int level, int storedCoins, int lastLevelCleared) : f(f) {
        auto& store = engine::PlayerPrefs::Current();
        store.SetInt("Level" + std::to_string(level), storedCoins);
        store.SetInt("LastLevelCleared", lastLevelCleared);
        f.MakeSaveGame();
        f.world.BeginCreationBatch();
        engine::GameObject* flow = f.world.CreateGameObject("Flujo");
        counter = flow->AddComponent<CaratulaBTC>();
        engine::GameObject* panel = f.world.CreateGameObject("Victoria");
        win = panel->AddComponent<CanvasWin>();
        win->canvasGroup = panel->AddComponent<engine::CanvasGroup>();
        win->canvasGroup->SetAlpha(0);
        win->caratulaBtc = counter;
        win->coinsPerLevel = engine::AssetDatabase::Get<Save::CoinsPerLevelConfig>("assets/Coins.json");
        ending = flow->AddComponent<GameEnding>();
        ending->level = level;
        ending->btcCaratula = counter;
        ending->canvasWin = win;
        f.world.EndCreationBatch();
    }
    // Dereferences the save data directly, so it must not be called once the save state has been
    // destroyed.
    Save::SaveData& data() { return *Save::SaveGame::Data(); }

    FlowTestWorld& f;
    CaratulaBTC* counter = nullptr;
    CanvasWin* win = nullptr;
    GameEnding* ending = nullptr;
};

TEST(GameEnding, SavesCoinsAndProgressOnlyWhenBetter) {
    struct Case {
        const char* what;
        int level, storedCoins, caught, lastCleared;
        int coinsAfter, lastClearedAfter;
    };
    // Coins and progress are raised separately, each to the larger of old and new. Winning level 3
    // with 4 coins when 0 were stored and level 4 was cleared gives 4 coins, but leaves the
    // progress at 4.
    const Case cases[] = {
        {"fewer coins than stored keep the record", 2, 9, 7, 1, 9, 2},
        {"more coins raise it", 2, 9, 11, 1, 11, 2},
        {"an earlier level leaves the progress", 3, 0, 4, 4, 4, 4},
        {"the first win of level 1 opens level 2's way", 1, 0, 5, 1, 5, 1},
    };
    for (const auto& c : cases) {
        FlowTestWorld f;
        Ending e(f, c.level, c.storedCoins, c.lastCleared);
        e.counter->btcs = c.caught;
        e.ending->FinishGame();
        EXPECT_EQ(e.data().CoinsOf(c.level), c.coinsAfter) << c.what;
        // The store is checked as well as the data in memory, so a record that is raised but not
        // written fails.
        EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("Level" + std::to_string(c.level)), c.coinsAfter) << c.what;
        EXPECT_EQ(e.data().lastLevelCleared, c.lastClearedAfter) << c.what;
        EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("LastLevelCleared", 1), c.lastClearedAfter) << c.what;
    }
}

TEST(GameEnding, PreSavingTheLastLevelSavesWithoutCelebrating) {
    FlowTestWorld f;
    Ending e(f, 5, 0, 4);
    e.counter->btcs = 3;
    e.ending->PreSaveLastGame();
    EXPECT_EQ(e.data().lastLevelCleared, 5);
    EXPECT_EQ(e.data().CoinsOf(5), 3);
    // Long enough for the panel to have shown if this call had started the celebration.
    f.world.RunFor(5);
    EXPECT_FALSE(e.win->isShown());
}

TEST(GameEnding, TheVictoryPanelShowsFourSecondsLater) {
    FlowTestWorld f;
    Ending e(f, 1, 0, 1);
    e.counter->btcs = 12;
    e.ending->FinishGame();
    // 3.9 s is just short of the wait; the 0.2 s that follow carry it past four seconds.
    f.world.RunFor(3.9);
    EXPECT_FALSE(e.win->isShown());
    f.world.RunFor(0.2);
    EXPECT_TRUE(e.win->isShown());
    EXPECT_EQ(e.win->nextLevel(), 2);
}

TEST(GameEnding, PauseHoldsTheCelebration) {
    FlowTestWorld f;
    Ending e(f, 1, 0, 1);
    e.ending->FinishGame();
    engine::Time::SetTimeScale(0);
    // Six seconds of frames would outlast the wait, but at time scale 0 they add nothing to it, so
    // nearly the whole four seconds are still due afterwards.
    f.world.RunFor(6);
    EXPECT_FALSE(e.win->isShown());
    // The scale is global, so this also leaves it normal for the tests that follow.
    engine::Time::SetTimeScale(1);
    f.world.RunFor(4.1);
    EXPECT_TRUE(e.win->isShown());
}

TEST(GameEnding, ALevelOutsideTheStoryIsReportedAtLoadAndSavesNothing) {
    for (int level : {0, 6, -2}) {
        FlowTestWorld f;
        Ending e(f, 1, 0, 1);
        // The object is built with a valid level and changed afterwards, so OnValidate is called
        // by hand to repeat the check made at load.
        e.ending->level = level;
        e.ending->OnValidate();
        EXPECT_TRUE(f.Logged("level " + std::to_string(level) + " is not a story level")) << level;
        e.counter->btcs = 4;
        ASSERT_NO_FATAL_FAILURE(e.ending->FinishGame());
        EXPECT_EQ(e.data().lastLevelCleared, 1) << level;
        // The list must keep its five rows: level 6 must not add one, and 0 or -2 must not index
        // in front of it.
        EXPECT_EQ(e.data().btcPerLevel.size(), 5u) << level;
        f.world.RunFor(4.1);
        EXPECT_TRUE(e.win->isShown()) << "the panel still shows, with the catch alone";
    }
}

TEST(GameEnding, WithoutASaveStateTheLevelStillEnds) {
    FlowTestWorld f;
    Ending e(f, 2, 0, 1);
    // Ending has already made a save state, so it is removed at once to leave FinishGame without
    // one.
    f.world.DestroyImmediate(&Save::SaveGame::Instance->gameObject());
    e.ending->FinishGame();
    f.world.RunFor(4.1);
    EXPECT_TRUE(e.win->isShown());
    // Level 2 was won, but with nowhere to record it the stored progress stays at 1.
    EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("LastLevelCleared", 1), 1);
}

TEST(GameEnding, LeavingTheLevelDuringTheCelebrationDropsTheRest) {
    FlowTestWorld f;
    Ending e(f, 1, 0, 1);
    e.counter->btcs = 2;
    e.ending->FinishGame();
    EXPECT_EQ(e.data().CoinsOf(1), 2) << "the saves come first";
    ASSERT_TRUE(f.scenes().LoadSceneNow("Menu"));  // the level and its panel are gone
    // Five seconds run past the moment the panel was due, so a wait that outlived its level would
    // touch destroyed objects here.
    ASSERT_NO_FATAL_FAILURE(f.world.RunFor(5));
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

}  // namespace
