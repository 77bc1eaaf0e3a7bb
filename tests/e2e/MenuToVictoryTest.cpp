// The game as a person plays it, through the program itself: from a fresh data directory the menu's
// level selection leads to Level_1, the level is won, the coin record is stored and shown back at
// the menu, and other runs of the program on the same directory see the same progress.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/save/PlayerPrefs.h"
#include "tests/e2e/ProgramRun.h"

namespace {

using e2e::ProgramRun;

class MenuToVictoryTest : public ::testing::Test {
protected:
    // Named after the test and this process: other builds of the game may run the same test on
    // this machine at the same time, and must not clear or fill each other's store.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("pocketbrawl-menu-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                 "-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    ProgramRun Play(const std::vector<std::string>& presses) const {
        std::string arguments = "play --scene Menu --seconds 300 --data-dir '" + dir.string() + "'";
        for (const auto& p : presses) arguments += " --press " + p;
        return e2e::RunProgram(arguments);
    }
    // The stored values, read after the program has closed the store.
    int StoredInt(const std::string& key, int fallback) const { return engine::PlayerPrefs(dir).GetInt(key, fallback); }
};

TEST_F(MenuToVictoryTest, Level1WonFromTheMenuIsRecordedAndShownAgain) {
    // A fresh installation: cells 1 and 2 open, through the selection into Level_1, won, back to
    // the menu through the victory panel, and the selection opened again.
    ProgramRun first = Play({"Niveles", "Celda1", "Victoria_Menu", "Niveles"});
    ASSERT_FALSE(first.lines.empty());
    EXPECT_NE(first.summary.find("outcome=won scene=Menu "), std::string::npos) << first.summary;
    EXPECT_TRUE(first.Has("levels: 1 open 0/12, 2 open 0/15, 3 locked 0/16, 4 locked 0/16, 5 locked 0/16"));
    EXPECT_TRUE(first.Has("loading screen for Level_1"));
    EXPECT_TRUE(first.Has("scene Level_1 loaded"));
    EXPECT_TRUE(first.Has("victory panel shown"));
    EXPECT_TRUE(first.Has("loading screen for Menu"));

    std::smatch saved;
    const std::string savedLine = first.Last("saved Level1=");
    ASSERT_TRUE(std::regex_search(savedLine, saved, std::regex("saved Level1=([0-9]+)"))) << "no coin record was saved";
    const int coins = std::stoi(saved[1]);
    EXPECT_GT(coins, 0);
    EXPECT_FALSE(first.Has("saved LastLevelCleared")) << "clearing level 1 leaves the progress at its default 1";
    const std::string shown = "levels: 1 open " + std::to_string(coins) + "/12, 2 open 0/15, 3 locked 0/16";
    EXPECT_NE(first.Last("levels:").find(shown), std::string::npos) << first.Last("levels:");

    EXPECT_EQ(StoredInt("Level1", -1), coins);
    EXPECT_EQ(StoredInt("LastLevelCleared", 1), 1);

    // A second run of the program on the same directory sees the record.
    ProgramRun second = Play({"Niveles"});
    EXPECT_NE(second.Last("levels:").find(shown), std::string::npos) << second.Last("levels:");

    // With a cleared level 2 in the store, level 3 opens too.
    {
        engine::PlayerPrefs store(dir);
        store.SetInt("LastLevelCleared", 2);
        store.SetInt("Level2", 9);
    }
    ProgramRun third = Play({"Niveles"});
    EXPECT_NE(third.Last("levels:").find(std::to_string(coins) + "/12, 2 open 9/15, 3 open 0/16, 4 locked 0/16"),
              std::string::npos)
        << third.Last("levels:");
}

TEST_F(MenuToVictoryTest, JugarStartsTheFirstLevelThroughTheLoadingScreen) {
    ProgramRun run = Play({"Jugar"});
    EXPECT_NE(run.summary.find("outcome=left scene=Level_1 "), std::string::npos) << run.summary;
    EXPECT_TRUE(run.Has("pressed Jugar"));
    EXPECT_TRUE(run.Has("loading screen for Level_1"));
    EXPECT_TRUE(run.Has("loading screen done"));
}

}  // namespace
