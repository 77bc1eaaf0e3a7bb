/*
 * Checks how SaveData moves progress and settings between its fields and the current PlayerPrefs
 * store. GetValues fills the fields, with defaults for keys that are not there, and has to run
 * before the fields are compared; the save methods write single values back. Coins are kept as
 * pairs of level and count, in level order.
 */
#include "game/flow/SaveData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "FlowTestWorld.h"
#include "engine/save/PlayerPrefs.h"

using namespace Save;
using flowtest::FlowTestWorld;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

TEST(SaveData, AFreshInstallationReadsTheDefaults) {
    FlowTestWorld f;
    SaveData data;
    data.GetValues();
    EXPECT_EQ(data.brightnessValue, 1.0f);
    EXPECT_EQ(data.soundValue, 1.0f);
    EXPECT_EQ(data.lastLevelCleared, 1);
    EXPECT_EQ(data.btcPerLevel, (Pairs{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST(SaveData, ReadsTheStoredValuesUnderTheirKeys) {
    FlowTestWorld f;
    auto& store = engine::PlayerPrefs::Current();
    store.SetFloat("BrightnessValue", 0.25f);
    store.SetFloat("SoundValue", 0.5f);
    store.SetInt("LastLevelCleared", 3);
    store.SetInt("Level2", 9);
    store.SetInt("Level5", 4);
    store.SetInt("Level6", 99);  // only levels 1 to 5 are read
    SaveData data;
    data.GetValues();
    EXPECT_EQ(data.brightnessValue, 0.25f);
    EXPECT_EQ(data.soundValue, 0.5f);
    EXPECT_EQ(data.lastLevelCleared, 3);
    EXPECT_EQ(data.btcPerLevel, (Pairs{{1, 0}, {2, 9}, {3, 0}, {4, 0}, {5, 4}}));
}

TEST(SaveData, ACoinCountReplacesItsPairInPlaceAndSurvivesARestart) {
    // The process id keeps test runs at the same time apart, and the removal clears what an
    // aborted run may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("pb_savedata_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        FlowTestWorld f(dir);
        SaveData data;
        data.GetValues();
        // This call takes the count and updates both the list and the store, while brightness and
        // sound are set as fields first and then written by their own save calls.
        data.SaveBTCPerLevel(3, 7);
        EXPECT_EQ(data.btcPerLevel, (Pairs{{1, 0}, {2, 0}, {3, 7}, {4, 0}, {5, 0}}));
        EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("Level3"), 7);
        data.brightnessValue = 0.4f;
        data.SaveBrightness();
        data.soundValue = 0.3f;
        data.SaveSoundValue();
    }
    {
        FlowTestWorld f(dir);  // a new run on the same data directory
        SaveData data;
        data.GetValues();
        // Pairs start at level 1, so index 2 holds level 3.
        EXPECT_EQ(data.btcPerLevel[2], (std::pair<int, int>{3, 7}));
        EXPECT_FLOAT_EQ(data.brightnessValue, 0.4f);
        EXPECT_FLOAT_EQ(data.soundValue, 0.3f);
    }
    std::filesystem::remove_all(dir);
}

TEST(SaveData, TheLastLevelClearedIsWrittenWithoutComparing) {
    FlowTestWorld f;
    engine::PlayerPrefs::Current().SetInt("LastLevelCleared", 4);
    SaveData data;
    data.GetValues();
    // The 2 replaces a stored 4, so a caller that wants to keep the highest level has to compare
    // before calling.
    data.SaveLevelLastLevelCleared(2);
    EXPECT_EQ(data.lastLevelCleared, 2);
    EXPECT_EQ(engine::PlayerPrefs::Current().GetInt("LastLevelCleared"), 2);
}

TEST(SaveData, ALevelOutsideTheStoryHasNoCoins) {
    FlowTestWorld f;
    SaveData data;
    data.GetValues();
    data.SaveBTCPerLevel(6, 3);  // appended and written, never read back
    // Level 6 has no pair to replace, so one is added: 5 + 1 = 6. CoinsOf still answers only for
    // levels 1 to 5, although the list now holds a count of 3 for level 6.
    EXPECT_EQ(data.btcPerLevel.size(), 6u);
    EXPECT_EQ(data.CoinsOf(6), std::nullopt);
    EXPECT_EQ(data.CoinsOf(0), std::nullopt);
    EXPECT_EQ(data.CoinsOf(-1), std::nullopt);
    // A story level without a record gives 0, which differs from nullopt for a level that does not
    // exist.
    EXPECT_EQ(data.CoinsOf(5), 0);
    SaveData again;
    again.GetValues();
    EXPECT_EQ(again.btcPerLevel.size(), 5u);
}

}  // namespace
