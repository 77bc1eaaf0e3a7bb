/*
 * Checks the vector helpers against hand-worked values: replacing or zeroing one axis must leave
 * the other two untouched, and direction, distance and squared distance must agree on one pair of
 * points.
 */
#include <gtest/gtest.h>

#include "game/core/VectorExtension.h"

using engine::Vector3;

TEST(VectorExtension, RemoveAndModifyAxis) {
    struct Case {
        Axis axis;
        Vector3 removed, modified;
    };
    const Vector3 v(3, 4, 5);
    const Case cases[] = {
        {Axis::Y, {3, 0, 5}, {3, 9, 5}},
        {Axis::Z, {3, 4, 0}, {3, 4, 9}},
        {Axis::X, {0, 4, 5}, {9, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        EXPECT_EQ(VectorExtension::RemoveAxis(v, c.axis), c.removed);
        EXPECT_EQ(VectorExtension::ModifyAxis(v, c.axis, 9), c.modified);
    }
}

TEST(VectorExtension, DirectionAndDistances) {
    const Vector3 a(1, 2, 3), b(4, 6, 3);
    // The vector runs from a to b: (4-1, 6-2, 3-3) = (3, 4, 0), whose length is 5 and squared
    // length 25.
    EXPECT_EQ(VectorExtension::VectorBA(a, b), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(VectorExtension::DistanceTo(a, b), 5);
    EXPECT_FLOAT_EQ(VectorExtension::DistanceSQRTo(a, b), 25);
    EXPECT_FLOAT_EQ(VectorExtension::DistanceTo(b, a), 5);
}
