/*
 * Feeds argument lists, without the program's name, to the parser and compares the fields or the
 * error text it returns. A line that parses leaves the error empty and fills the settings of its
 * command, play, check or map; a bad line is told by one exact message. The parser's limits on run
 * length are tested together with RunFrames, which turns seconds and frames per second into a
 * frame count.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"

#include <string>
#include <vector>

using app::CommandLine;

TEST(CommandLine, ParsesAFullPlayLine) {
    auto cl = CommandLine::Parse({"play", "--scene", "Arena", "--seconds", "12.5", "--seed", "7", "--fps",
                                  "30", "--data-dir", "/tmp/d", "--record", "run.json", "--bot", "--quiet", "--profile"});
    // The optional values below are dereferenced, so the test has to stop here when parsing
    // failed.
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.command, CommandLine::Command::Play);
    EXPECT_EQ(cl.play.scene, "Arena");
    EXPECT_DOUBLE_EQ(*cl.play.seconds, 12.5);
    EXPECT_EQ(cl.play.seed, 7u);
    EXPECT_EQ(cl.play.fps, 30);
    EXPECT_EQ(*cl.play.dataDir, "/tmp/d");
    EXPECT_EQ(*cl.play.record, "run.json");
    EXPECT_TRUE(cl.play.bot);
    EXPECT_TRUE(cl.play.quiet);
    EXPECT_TRUE(cl.play.profile);
    // Zero stands for no crowd given. It cannot come from the option itself, which takes 1 to 2000
    // and rejects 0.
    EXPECT_EQ(cl.play.crowd, 0);
    EXPECT_EQ(CommandLine::Parse({"play", "--scene", "Arena", "--crowd", "200"}).play.crowd, 200);
}

TEST(CommandLine, PressesAreKeptInOrderAndTurnTheBotOn) {
    auto cl = CommandLine::Parse({"play", "--scene", "Menu", "--press", "Niveles", "--press", "Celda1", "--press", "Niveles"});
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    // The repeated name must stay: the presses form a sequence, not a set, and here the third goes
    // back to the first button.
    EXPECT_EQ(cl.play.presses, (std::vector<std::string>{"Niveles", "Celda1", "Niveles"}));
    // The line has no --bot, so the presses alone must have set this.
    EXPECT_TRUE(cl.play.bot);
    EXPECT_EQ(CommandLine::Parse({"play", "--scene", "Menu", "--press"}).error, "--press needs a value");
}

TEST(CommandLine, DefaultsAreSixtyFramesAndSeedOne) {
    auto cl = CommandLine::Parse({"play", "--scene", "Level_1"});
    ASSERT_TRUE(cl.error.empty());
    EXPECT_EQ(cl.play.fps, 60);
    EXPECT_EQ(cl.play.seed, 1u);
    // A missing length stays empty instead of becoming a number, so the caller can tell it from a
    // length that was given.
    EXPECT_FALSE(cl.play.seconds.has_value());
}

TEST(CommandLine, BadLinesGiveAClearError) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each row holds the arguments and the whole message expected. The length rows depend on
    // seconds times fps: 1e18 s at 60 fps is far above the limit of 2^53 frames, while 0.4 s at 1
    // fps is 0.4 frames, which rounds to none. An option known to one command can be unknown to
    // another, as --bot is to map.
    const Case cases[] = {
        {{"fly"}, "unknown command \"fly\""},
        {{"play"}, "play needs --scene NAME (or --replay FILE)"},
        {{"play", "--scene"}, "--scene needs a value"},
        {{"play", "--scene", "A", "--seconds", "soon"}, "--seconds needs a positive number, got \"soon\""},
        {{"play", "--scene", "A", "--seconds", "-1"}, "--seconds needs a positive number, got \"-1\""},
        {{"play", "--scene", "A", "--fps", "0"}, "--fps needs a whole number from 1 to 1000, got \"0\""},
        {{"play", "--scene", "A", "--seed", "1.5"}, "--seed needs a whole number, got \"1.5\""},
        {{"play", "--scene", "A", "--turbo"}, "unknown option \"--turbo\""},
        {{"play", "--scene", "A", "--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
        {{"play", "--replay", "b", "--bot"}, "--bot and --replay cannot be used together"},
        {{"play", "--scene", "A", "--crowd", "0"}, "--crowd needs a whole number from 1 to 2000, got \"0\""},
        {{"play", "--scene", "A", "--crowd", "200", "--record", "r"}, "--crowd cannot be used with --record or --replay"},
        {{"check"}, "check needs at least one file"},
        {{"check", "--content"}, "--content needs a value"},
        {{"play", "--scene", "A", "--seconds", "1e18"},
         "--seconds 1e+18 s at 60 fps is more frames than a run can count (at most 9007199254740992)"},
        {{"play", "--scene", "A", "--seconds", "1e-9"}, "--seconds 1e-09 s at 60 fps is less than one frame"},
        {{"play", "--scene", "A", "--fps", "1", "--seconds", "0.4"}, "--seconds 0.4 s at 1 fps is less than one frame"},
        {{"scenes", "x"}, "scenes takes no arguments"},
        {{"play", "--scene", "A", "--at", "2"}, "--at needs --screenshot FILE"},
        {{"play", "--scene", "A", "--screenshot", "a.png", "--at", "-1"}, "--at needs a number of seconds, 0 or more, got \"-1\""},
        {{"map", "--scene", "A"}, "map needs --scene NAME and --out FILE"},
        {{"map", "--scene", "A", "--out"}, "--out needs a value"},
        {{"map", "--scene", "A", "--out", "m.png", "--size", "9"}, "--size needs a whole number from 64 to 8192, got \"9\""},
        {{"map", "--scene", "A", "--out", "m.png", "--bot", "x"}, "unknown option \"--bot\""},
    };
    // The whole message is compared, so any change of wording in the parser needs the same change
    // in the table. EXPECT lets the remaining rows run after a mismatch.
    for (const auto& c : cases) EXPECT_EQ(CommandLine::Parse(c.args).error, c.error);
}

TEST(CommandLine, RunLengthsOfOneFrameUpToTheLargestCountAreAccepted) {
    // 0.01 s at the default 60 fps gives 0.6 frames, the accepted side of the rounding; the table
    // above holds the refused side.
    EXPECT_EQ(CommandLine::Parse({"play", "--scene", "A", "--seconds", "0.01"}).error, "") << "0.6 frames round to one";
    // At 1 fps the seconds equal the frames, so this is exactly the largest count, 2^53. Up to
    // there a double holds every whole number without a gap.
    EXPECT_EQ(CommandLine::Parse({"play", "--scene", "A", "--fps", "1", "--seconds", "9007199254740992"}).error, "");
    EXPECT_EQ(*app::RunFrames(2.0, 60), 120u);
}

TEST(CommandLine, CheckTakesAContentFolder) {
    // The option takes the folder after it, and the argument left over becomes a file to check.
    CommandLine cl = CommandLine::Parse({"check", "--content", "/tmp/c", "scenes/A.json"});
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.contentDir, "/tmp/c");
    EXPECT_EQ(cl.files, std::vector<std::string>{"scenes/A.json"});
}

TEST(CommandLine, HelpListsTheDefaultsAndTheExitCodes) {
    const std::string usage = CommandLine::Usage();
    // The closing bracket in "default: 60)" matters: without it the text would also be found
    // inside "default: 600" and prove nothing about the second default.
    for (const char* text : {"default: 600", "default: 60)", "default: 1)", "--quiet", "--content DIR", "exit codes:",
                             "  3  a replay did not reach"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

TEST(CommandLine, TheWindowsOptionsAndTheMap) {
    auto cl = CommandLine::Parse({"play", "--scene", "Arena", "--headless", "--screenshot", "a.png", "--at", "2.5"});
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.play.headless);
    EXPECT_EQ(*cl.play.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(cl.play.at, 2.5);
    // The scene and the size of a map go into settings of their own, apart from those of play.
    auto map = CommandLine::Parse({"map", "--scene", "Arena", "--out", "m.png", "--size", "640"});
    ASSERT_TRUE(map.error.empty()) << map.error;
    EXPECT_EQ(map.command, CommandLine::Command::Map);
    EXPECT_EQ(map.map.scene, "Arena");
    EXPECT_EQ(map.map.out, "m.png");
    EXPECT_EQ(map.map.size, 640);
}
