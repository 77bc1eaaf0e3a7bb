// "La Granja" played whole through the program's play session: the bot catches chickens and carries
// them to the coop for the three minutes, and the result is decided at 00:00; a farmer who never
// moves loses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/PlaySession.h"
#include "tests/game/GameContent.h"

namespace {

class BonusLevelTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    std::string dir = ::testing::TempDir() + "pocketbrawl-bonus-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    app::PlayOptions Chase(uint64_t seed, bool bot) const {
        app::PlayOptions o;
        o.scene = "Bonus_Level";
        o.bot = bot;
        o.seed = seed;
        o.quiet = true;
        o.dataDir = dir;
        o.seconds = 240;
        return o;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& part) {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(BonusLevelTest, TheBotWinsTheChaseForSeedsOneToThree) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<std::string> lines;
        app::PlayHooks hooks;
        hooks.timeline = [&](const std::string& line) { lines.push_back(line); };
        app::PlayResult r = app::Play(Chase(seed, true), hooks);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.summary.outcome, "won");
        // Three minutes of play after the 4.5 s presentation, whatever was delivered when.
        EXPECT_NEAR(r.summary.simSeconds, 184.5, 0.2);
        const int delivered = Count(lines, "chicken delivered");
        EXPECT_GE(delivered, 10);
        // Every delivery brings a new chicken, and every delivery began with a catch.
        EXPECT_EQ(Count(lines, "new chicken at"), delivered);
        EXPECT_GE(Count(lines, "catches a chicken"), delivered);
        EXPECT_EQ(Count(lines, "time up: won"), 1);
    }
}

TEST_F(BonusLevelTest, AFarmerWhoStandsStillLosesAtTheWhistle) {
    std::vector<std::string> lines;
    app::PlayHooks hooks;
    hooks.timeline = [&](const std::string& line) { lines.push_back(line); };
    app::PlayResult r = app::Play(Chase(1, false), hooks);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.outcome, "lost");
    EXPECT_NEAR(r.summary.simSeconds, 184.5, 0.2);
    EXPECT_EQ(Count(lines, "chicken delivered"), 0);
    EXPECT_EQ(Count(lines, "time up: lost with 0 chickens"), 1);
}

}  // namespace
