/*
 * Places rectangles within a parent from anchors, pivot, position and size, and checks which side
 * owns a shared edge. Coordinates are pixels with y growing downward. The size is added to the
 * span between the anchors, so it is an absolute size when the anchors coincide.
 */
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

struct Placement {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    ScreenRect expected;
};

TEST(UiRect, PlacesWithinItsParent) {
    const ScreenRect parent{100, 50, 800, 400};
    // The margin case: 800 - 20 = 780 wide and 400 - 40 = 360 high, and the centred pivot splits
    // the rest into 10 and 20 a side, giving (110, 70). In the last case the width is raised to 0
    // before the pivot applies, so x stays 500.
    const Placement cases[] = {
        {"defaults fill the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 800, 400}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 780, 360}},
        {"pinned to the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 200, 200, 100}},
        {"pinned top left, pivot top left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {110, 70, 50, 30}},
        {"pinned bottom right, pivot bottom right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40}, {830, 400, 60, 40}},
        {"a bar along the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {100, 50, 800, 80}},
        {"a size below zero reads zero", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-5, 10}, {500, 245, 0, 10}},
    };
    World world;
    auto* rect = world.CreateGameObject("w")->AddComponent<UiRect>();
    for (const auto& c : cases) {
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetPosition(c.position);
        rect->SetSize(c.size);
        EXPECT_EQ(rect->Place(parent), c.expected) << c.what;
    }
}

// The left and top edges are inside, the right and bottom ones outside, so a point at x = 100 hits
// just one of two neighbours.
TEST(UiRect, SharedEdgesBelongToOneSide) {
    const ScreenRect left{0, 0, 100, 100};
    const ScreenRect right{100, 0, 100, 100};
    EXPECT_FALSE(left.Contains({100, 50}));
    EXPECT_TRUE(right.Contains({100, 50}));
    EXPECT_TRUE(left.Contains({0, 0}));
    EXPECT_FALSE(left.Contains({50, 100}));
}

}  // namespace
}  // namespace engine
