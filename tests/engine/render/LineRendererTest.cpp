/*
 * Checks that a line's points can be set and read back by index, and that lowering the count drops
 * the points past it.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

TEST(LineRenderer, SetsItsPointsAndRefusesOnesOutsideTheLine) {
    World world;
    auto* line = world.CreateGameObject("aim")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 1, 0});
    line->SetPosition(1, {0, 1, 8});
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 8));
    LogCapture log;
    // With two points the valid indices are 0 and 1, so these two calls probe just past each end.
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(1);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 1, 0}}));
}

}  // namespace
}  // namespace engine
