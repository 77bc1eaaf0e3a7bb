/*
 * Feeds the pacer fixed clock readings in seconds and checks the wait that each one yields.
 */
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FramePacer, HoldsFramesToThePeriodWithoutDrift) {
    FramePacer pacer(0.02);
    EXPECT_NEAR(pacer.Next(10.000), 0.020, 1e-9);  // frame 1 ends at 10.02
    EXPECT_NEAR(pacer.Next(10.025), 0.015, 1e-9) << "a late frame takes it from the next wait, not from the rate";
    // Frame ends stay on the grid 10.02, 10.04, 10.06, 10.08, so this call comes exactly on time
    // and waits for nothing.
    EXPECT_NEAR(pacer.Next(10.060), 0.000, 1e-9);
    EXPECT_NEAR(pacer.Next(10.061), 0.019, 1e-9);
}

TEST(FramePacer, AFarBehindRunStartsAgainFromNow) {
    FramePacer pacer(0.02, 0.25);
    pacer.Next(0.0);
    EXPECT_EQ(pacer.Next(5.0), 0.0) << "after a long stall no burst of frames follows";
    EXPECT_NEAR(pacer.Next(5.001), 0.019, 1e-9);
}

}  // namespace
}  // namespace engine
