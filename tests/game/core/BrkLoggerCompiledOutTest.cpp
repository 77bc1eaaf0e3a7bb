// A build without the switch: the logger's calls vanish with their arguments.
#undef ENABLE_LOG
#include "game/core/BrkLogger.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

#ifdef ENABLE_LOG
#error "this file checks the logger with ENABLE_LOG undefined"
#endif

// Not file-local: a helper referred to only from vanished calls must not draw an unused warning.
namespace compiled_out {
int evaluated = 0;
std::string Expensive() {
    ++evaluated;
    return "built";
}
}  // namespace compiled_out
using compiled_out::evaluated;
using compiled_out::Expensive;

TEST(BrkLogger, CallsAndTheirArgumentsDisappearWithoutTheSwitch) {
    engine::LogCapture log;
    evaluated = 0;
    BRK_LOG(Expensive());
    BRK_LOG(Expensive(), BrkLogger::LColor::Red);
    BRK_LOG_WARNING(Expensive());
    BRK_LOG_ERROR(Expensive());
    BRK_LOG_ERROR("title", BrkLogger::LColor::Green, Expensive(), BrkLogger::LColor::Red);
    BRK_LOG_STYLE("title", BrkLogger::LColor::Green, Expensive());
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(BrkLogger, DataFormsStillWorkWithoutTheSwitch) {
    engine::LogCapture log;
    EXPECT_EQ(BrkLogger::Log(7, "seven"), 7);
    EXPECT_TRUE(log.lines().empty());
}
