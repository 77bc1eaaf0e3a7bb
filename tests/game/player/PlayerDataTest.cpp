#include <gtest/gtest.h>

#include "game/player/PlayerData.h"

using DefaultNamespace::PlayerData;

namespace {

// Data files here name no objects or other assets.
struct NoReferences : engine::LoadContext {
    engine::Object* ResolveReference(const engine::Json&) override { return nullptr; }
    std::shared_ptr<engine::Asset> ResolveAsset(const engine::Json&) override { return nullptr; }
};

}  // namespace

TEST(PlayerData, InitializeRefillsWhateverThePreviousLevelLeft) {
    PlayerData data;
    data.maxHealth = 120;
    data.startBullets = 90;
    data.startGranades = 3;
    data.currentHealth = 7;
    data.currentBullets = 250;
    data.currentGranades = 0;
    data.Initialize();
    EXPECT_FLOAT_EQ(data.currentHealth, 120);
    EXPECT_EQ(data.currentBullets, 90);
    EXPECT_EQ(data.currentGranades, 3);
}

TEST(PlayerData, HasGrenadesOnlyWhileSomeAreLeft) {
    PlayerData data;
    for (int count : {-1, 0}) {
        data.currentGranades = count;
        EXPECT_FALSE(data.HasGrenades()) << count;
    }
    data.currentGranades = 1;
    EXPECT_TRUE(data.HasGrenades());
}

TEST(PlayerData, LoadsTheAuthoredStartValuesAndRefusesRunTimeOnes) {
    NoReferences ctx;
    PlayerData data;
    data.Load(engine::Json::parse(R"({"type": "PlayerData", "maxHealth": 150, "startBullets": 120, "startGranades": 4})"),
              ctx);
    EXPECT_EQ(data.maxHealth, 150);
    EXPECT_EQ(data.startBullets, 120);
    EXPECT_EQ(data.startGranades, 4);

    PlayerData other;
    EXPECT_THROW(other.Load(engine::Json::parse(R"({"currentBullets": 5})"), ctx), engine::FieldError);
    EXPECT_THROW(other.Load(engine::Json::parse(R"({"maxHealth": "lots"})"), ctx), engine::FieldError);
}
