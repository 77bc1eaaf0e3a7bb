// The logger with its switch on, whatever the build option says.
#ifndef ENABLE_LOG
#define ENABLE_LOG
#endif
#include "game/core/BrkLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"

using namespace engine;
using LColor = BrkLogger::LColor;

// Calls with text alone keep their own level. Calls with a title and two colours are logged as
// information, and only the coloured Error or Warning tag at the front of the text tells them
// apart.
TEST(BrkLogger, WritesEachOperationToItsChannel) {
    const Color red{1, 0, 0, 1};
    // Half of 255 is 127.5, which is written as 80 in hex, so the title colour reads #008080; the
    // alpha of 0.2 leaves no trace in the markup.
    const Color teal{0, 0.5f, 0.5f, 0.2f};
    struct Case {
        const char* name;
        // Held as a function so that the macro runs inside the loop, once the capture for its case
        // exists.
        std::function<void()> call;
        LogLevel level;
        std::string text;
    };
    // The prefix that a green title puts before the text, shared by the expected strings of the
    // titled cases.
    const std::string green = "<color=white>[<color=#29FF23>Spawner</color>]: </color>";
    const Case cases[] = {
        {"plain", [] { BRK_LOG("hello"); }, LogLevel::Info, "hello"},
        {"plain warning", [] { BRK_LOG_WARNING("careful"); }, LogLevel::Warning, "careful"},
        {"plain error", [] { BRK_LOG_ERROR("broken"); }, LogLevel::Error, "broken"},
        {"coloured", [] { BRK_LOG("wave 3", LColor::Orange); }, LogLevel::Info, "<color=#FF4723>wave 3</color>"},
        {"style with plain text", [] { BRK_LOG_STYLE("Spawner", LColor::Green, "5 left"); }, LogLevel::Info,
         green + "5 left"},
        {"style with coloured text", [] { BRK_LOG_STYLE("Spawner", LColor::Green, "5 left", LColor::Blue); },
         LogLevel::Info, green + "<color=#2372FF>5 left</color>"},
        {"titled error goes to information",
         [] { BRK_LOG_ERROR("Spawner", LColor::Green, "no points", LColor::Pink); }, LogLevel::Info,
         "<color=white>[<color=#E32A2A>Error</color>]-> </color>" + green + "<color=#BE08AF>no points</color>"},
        {"titled warning goes to information",
         [] { BRK_LOG_WARNING("Spawner", LColor::Green, "late", LColor::White); }, LogLevel::Info,
         "<color=white>[<color=#FFE523>Warning</color>]-> </color>" + green + "<color=#FFFFFF>late</color>"},
        {"colour value", [=] { BRK_LOG("boss", red); }, LogLevel::Info, "<color=#FF0000>boss</color>"},
        {"colour value title", [=] { BRK_LOG_STYLE("Arena", teal, "open"); }, LogLevel::Info,
         "<color=white>[<color=#008080>Arena</color>]: </color>open"},
        {"colour value titled error", [=] { BRK_LOG_ERROR("Arena", teal, "shut", red); }, LogLevel::Info,
         "<color=white>[<color=#E32A2A>Error</color>]-> </color><color=white>[<color=#008080>Arena</color>]: "
         "</color><color=#FF0000>shut</color>"},
        {"colour out of the table logs white", [] { BRK_LOG("odd", static_cast<LColor>(12)); }, LogLevel::Info,
         "<color=#FFFFFF>odd</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps lines from earlier cases out of the count.
        LogCapture log;
        c.call();
        // Has to stop the test on failure, because the next lines read element 0.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, c.level);
        EXPECT_EQ(log.lines()[0].text, c.text);
    }
}

TEST(BrkLogger, StyledTitleReadsAsBracketsColonAndText) {
    LogCapture log;
    BRK_LOG_STYLE("Spawner", LColor::Green, "5 left");
    ASSERT_EQ(log.lines().size(), 1u);
    // With the colour tags stripped only the brackets, colon and space of the layout are left, so
    // this check holds even if the colour codes change.
    EXPECT_EQ(Log::StripMarkup(log.lines()[0].text), "[Spawner]: 5 left");
}

TEST(BrkLogger, ColourTableMatchesEveryName) {
    // Ordered by the numeric value of the colour, since the loop casts its index to LColor. The
    // code 29FF23, expected for Green above, stands at index 6, so moving an enumerator means
    // moving its code here.
    const char* codes[] = {"FFFFFF", "000000", "E32A2A", "BE08AF", "2372FF", "23FDFF",
                           "29FF23", "B6FF23", "FFE523", "FF8523", "FF4723", "FF4325"};
    // The table ends at 11; the case with the value 12 above shows that the next number falls back
    // to white.
    for (int i = 0; i < 12; ++i) {
        LogCapture log;
        BrkLogger::Log("x", static_cast<LColor>(i));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, std::string("<color=#") + codes[i] + ">x</color>") << "colour " << i;
    }
    // The constant has to spell the same name as the macro that switches the logger on.
    EXPECT_STREQ(BrkLogger::LOGGER_SYMBOL, "ENABLE_LOG");
}

// In these forms the value comes first and the text second. The value is handed back with its
// type, so a call can wrap an expression, and no line is written even with the switch on.
TEST(BrkLogger, DataFormsGiveBackTheirValueAndWriteNothing) {
    LogCapture log;
    EXPECT_EQ(BrkLogger::Log(42, "answer"), 42);
    EXPECT_EQ(BrkLogger::LogWarning(std::string("kept"), "w"), "kept");
    EXPECT_DOUBLE_EQ(BrkLogger::LogError(2.5, "e"), 2.5);
    EXPECT_TRUE(log.lines().empty());
}
