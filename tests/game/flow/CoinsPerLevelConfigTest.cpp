/*
 * Checks the table of coins per level: its row labels, its lookup by level number and the values
 * in the game's own asset. Levels count from 1 while rows count from 0, so level n is found in row
 * n - 1.
 */
#include "game/flow/CoinsPerLevelConfig.h"

#include <gtest/gtest.h>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "tests/game/GameContent.h"
#include <string>

using namespace Save;

namespace {

TEST(CoinsPerLevelConfig, RowsAreLabelledByTheirPosition) {
    CoinsPerLevelConfig config;
    config.coinsPerLevel.resize(3);
    config.coinsPerLevel[1].levelName = "edited by hand";
    config.OnValidate();
    EXPECT_EQ(config.coinsPerLevel[0].levelName, "Level 1");
    EXPECT_EQ(config.coinsPerLevel[1].levelName, "Level 2");
    EXPECT_EQ(config.coinsPerLevel[2].levelName, "Level 3");
    // Level 3 has a row that holds 0 coins, which differs from having no row: levels 4 and 0 lie
    // just outside the three rows and give nullopt.
    EXPECT_EQ(config.CoinsIn(3), 0);
    EXPECT_EQ(config.CoinsIn(4), std::nullopt);
    EXPECT_EQ(config.CoinsIn(0), std::nullopt);
}

TEST(CoinsPerLevelConfig, TheGameAssetHoldsTheCoinsOfEachLevel) {
    gamecontent::GameContent content;
    auto config = engine::AssetDatabase::Get<CoinsPerLevelConfig>("assets/CoinsPerLevel.json");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->coinsPerLevel.size(), 5u);
    const int coins[] = {12, 15, 16, 16, 16};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(config->CoinsIn(level), coins[level - 1]) << level;
        EXPECT_EQ(config->coinsPerLevel[level - 1].levelName, "Level " + std::to_string(level));
    }
}

}  // namespace
