// "La Granja" through the program itself: the bot chases, catches and carries chickens to the coop
// and wins at 00:00 for seeds 1 to 3, then leaves for the menu from the win screen; a farmer left
// standing loses, and the defeat panel shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

using e2e::ProgramRun;

class ChickenChaseTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("pocketbrawl-chase-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    ProgramRun Chase(const std::string& arguments) const {
        return e2e::RunProgram("play --scene Bonus_Level --data-dir '" + dir.string() + "' " + arguments);
    }
};

TEST_F(ChickenChaseTest, TheBotWinsAtTheWhistleForSeedsOneToThree) {
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const ProgramRun run = Chase("--bot --seed " + std::to_string(seed));
        // Decided at 00:00: three minutes after the 4.5 s presentation, not at the tenth chicken.
        EXPECT_EQ(run.summary.find("outcome=won scene=Bonus_Level sim_seconds=184.5"), 0u) << run.summary;
        const int delivered = run.Count("chicken delivered: ");
        EXPECT_GE(delivered, 10);
        EXPECT_TRUE(run.Has("chicken delivered: 10/10 with "));
        EXPECT_EQ(run.Count("new chicken at"), delivered) << "every delivery brings a replacement";
        EXPECT_GE(run.Count("Granjero catches a chicken at"), delivered);
        EXPECT_EQ(run.Count("time up:"), 1);
        EXPECT_NE(run.Last("time up:").find("184.53  time up: won with " + std::to_string(delivered) + " chickens"),
                  std::string::npos)
            << run.Last("time up:");
        EXPECT_FALSE(run.Has("defeat panel shown"));
    }
}

TEST_F(ChickenChaseTest, AFarmerLeftStandingLosesWithNothingDelivered) {
    const ProgramRun run = Chase("--seed 1");
    EXPECT_EQ(run.summary.find("outcome=lost scene=Bonus_Level sim_seconds=184.5"), 0u) << run.summary;
    EXPECT_EQ(run.Count("chicken delivered"), 0);
    EXPECT_EQ(run.Count("catches a chicken"), 0);
    EXPECT_TRUE(run.Has("time up: lost with 0 chickens"));
    EXPECT_TRUE(run.Has("defeat panel shown"));
}

TEST_F(ChickenChaseTest, TheWinScreensMenuButtonLeadsBackToTheMenu) {
    const ProgramRun run = Chase("--seed 1 --press Menu");
    EXPECT_EQ(run.summary.find("outcome=won scene=Menu "), 0u) << run.summary;
    // The button shows only with the win screen, after the whistle.
    const std::string whistle = run.Last("time up: won");
    const std::string pressed = run.Last("pressed Menu");
    ASSERT_FALSE(whistle.empty());
    ASSERT_FALSE(pressed.empty());
    EXPECT_GT(std::stod(pressed), std::stod(whistle));
    EXPECT_TRUE(run.Has("loading screen for Menu"));
    EXPECT_TRUE(run.Has("scene Menu loaded"));
}

}  // namespace
