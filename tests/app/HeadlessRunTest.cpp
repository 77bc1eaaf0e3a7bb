/*
 * Runs empty worlds without a window and checks how a run ends, how its summary reads and how
 * often progress is printed. Hooks supply the input step before each frame and the outcome that
 * can end the run early; without an outcome the time limit decides. The progress line takes its
 * clock as a function, so the test moves time by hand.
 */
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"

using namespace app;

TEST(HeadlessRun, StopsWhenTheOutcomeIsDecided) {
    engine::World world;
    RunSettings settings;
    settings.quiet = true;
    settings.seconds = 10;
    int inputs = 0;
    RunHooks hooks;
    hooks.beforeFrame = [&](uint64_t) { ++inputs; };
    hooks.outcome = [&]() -> std::optional<std::string> {
        if (world.time().frameCount == 90) return "won";
        return std::nullopt;
    };
    RunSummary s = RunHeadless(world, settings, hooks);
    EXPECT_EQ(s.outcome, "won");
    EXPECT_EQ(s.frames, 90u);
    EXPECT_EQ(inputs, 90);
    // 90 frames at the default 60 fps are 1.5 s, well before the limit of 10.
    EXPECT_NEAR(s.simSeconds, 1.5, 1e-4);
}

TEST(HeadlessRun, TimesOutAfterTheGivenSeconds) {
    engine::World world;
    RunSettings settings;
    settings.quiet = true;
    settings.seconds = 2;
    settings.fps = 30;
    RunSummary s = RunHeadless(world, settings, {});
    EXPECT_EQ(s.outcome, "timeout");
    // 2 s at 30 fps make 60 frames.
    EXPECT_EQ(s.frames, 60u);
}

TEST(HeadlessRun, SummaryIsOneLineOfKeyValuePairs) {
    RunSummary s{"lost", 12.5, 750, 0.5, 0xabcdefull, "Level_1", {}, {}, {}};
    // The realtime factor is simulated over wall time, 12.5 / 0.5 = 25, and the hash is padded to
    // 16 digits.
    EXPECT_EQ(s.Format(),
              "outcome=lost scene=Level_1 sim_seconds=12.500 frames=750 wall_seconds=0.500 realtime_factor=25.0 "
              "hash=0000000000abcdef");
    s.scene.clear();
    EXPECT_NE(s.Format().find(" scene=- "), std::string::npos);

    // A run with a character tells what it did to it; one with a coin counter, the coins.
    s.damagePerMinute = 12.345;
    s.health = 41.6;
    s.coins = 7;
    const std::string line = s.Format();
    EXPECT_NE(line.find(" hash=0000000000abcdef damage_per_minute=12.3 health=42 coins=7"), std::string::npos) << line;
}

TEST(HeadlessRun, ProgressRefreshesAtMostOncePerWallSecond) {
    double now = 0;
    ProgressLine line(true, [&] { return now; });
    for (int i = 0; i < 20; ++i) {
        now += 0.25;  // five wall seconds in all
        line.Update(i, 100, i);
    }
    EXPECT_EQ(line.printed(), 5);
    // This clock jumps ten seconds at each reading, so only the quiet setting can hold the line
    // back.
    ProgressLine quiet(false, [&] { return now += 10; });
    quiet.Update(1, 1, 1);
    EXPECT_EQ(quiet.printed(), 0);
    line.Finish();
}
