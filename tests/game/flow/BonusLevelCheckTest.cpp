/*
 * Checks that both bonus levels can be entered with little or much progress stored. The
 * preferences are written before the save state is made, the component then gets one frame to read
 * them, and the button methods are called directly. The outcome is read from the loader, which
 * must hold the right scene name and be working.
 */
#include "game/flow/BonusLevelCheck.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/save/PlayerPrefs.h"
#include "game/flow/FakeLoading.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(BonusLevelCheck, BothBonusLevelsOpenWhateverTheProgress) {
    struct Case {
        int lastLevelCleared;
        int coins;
    };
    for (const Case c : {Case{1, 0}, Case{5, 9}}) {
        for (bool zombies : {false, true}) {
            FlowTestWorld f;
            engine::PlayerPrefs::Current().SetInt("LastLevelCleared", c.lastLevelCleared);
            engine::PlayerPrefs::Current().SetInt("Level1", c.coins);
            engine::PlayerPrefs::Current().SetInt("Level4", c.coins);
            FakeLoading* loader = f.MakeLoader();
            f.MakeSaveGame();
            auto* bonus = f.world.CreateGameObject("Bonus")->AddComponent<BonusLevelCheck>();
            f.Frames(1);
            // Coins are stored for two levels only, so the sum is twice the case's number: 9 and 9
            // give 18.
            EXPECT_EQ(bonus->savedCoins(), 2 * c.coins);
            if (zombies) bonus->GoToBonusZombieLevel();
            else bonus->GoToBonusLevel();
            EXPECT_EQ(loader->sceneToLoad, zombies ? "Bonus_Level_Zombies" : "Bonus_Level");
            EXPECT_TRUE(loader->isWorking);
        }
    }
}

}  // namespace
