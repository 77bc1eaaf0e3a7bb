/*
 * Checks the vector helpers of Vec3 against results worked out by hand, mostly through Near, which
 * allows a small distance instead of asking for equal values. Inputs that share one rule sit in a
 * table of local Case structs and run through a single loop. The longer MoveTowards and SmoothDamp
 * runs feed each result back in as the next start, so an error in one step carries into the later
 * ones. Zero vectors, zero times and factors outside 0 to 1 are tested next to the ordinary
 * values.
 */
#include "engine/math/Vec3.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using engine::Vec3;
using engine::Vector3;

namespace {
::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // The tolerance is a straight-line distance, not a limit per component. A NaN component makes
    // the length NaN and the comparison false, so such a result fails.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

TEST(Vec3, AxesFollowTheLeftHandedWorld) {
    // With +Y up and +Z forward, right is up x forward.
    EXPECT_TRUE(Near(glm::cross(Vec3::Up, Vec3::Forward), Vec3::Right));
    EXPECT_TRUE(Near(Vec3::Back, -Vec3::Forward));
    EXPECT_TRUE(Near(Vec3::Left, -Vec3::Right));
    EXPECT_TRUE(Near(Vec3::Down, -Vec3::Up));
    EXPECT_TRUE(Near(Vec3::One - Vec3::Zero, Vector3(1, 1, 1)));
}

TEST(Vec3, EqualMeansSquaredDistanceBelowOneTenBillionth) {
    Vector3 a{1, 2, 3};
    EXPECT_TRUE(Vec3::Equal(a, a));
    // 1e-6 squared is 1e-12, below the limit of 1e-10; the 2e-5 on the next line squares to 4e-10
    // and is above it.
    EXPECT_TRUE(Vec3::Equal(a, a + Vector3(1e-6f, 0, 0)));
    EXPECT_FALSE(Vec3::Equal(a, a + Vector3(0, 2e-5f, 0)));
    EXPECT_FALSE(Vec3::Equal(a, a + Vector3(0, 0, 1e-3f)));
}

TEST(Vec3, DistancesIncludingTheHorizontalOne) {
    Vector3 a{0, 5, 0}, b{3, -2, 4};
    EXPECT_FLOAT_EQ(Vec3::SqrDistance(a, b), 9 + 49 + 16);
    EXPECT_FLOAT_EQ(Vec3::Distance(a, b), std::sqrt(74.0f));
    // The difference is (3, -7, 4); without its y the length is sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(Vec3::HorizontalDistance(a, b), 5);
    EXPECT_TRUE(Near(Vec3::Horizontal(b), Vector3(3, 0, 4)));
}

TEST(Vec3, NormalizedGivesZeroForVeryShortVectors) {
    struct Case {
        Vector3 v, expected;
    };
    // The cut-off is pinned between 1e-5, which still gives zero, and 2e-5, which already gives a
    // full unit vector.
    const std::vector<Case> cases = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Vec3::Normalized(c.v), c.expected)) << c.v.x;
}

TEST(Vec3, LerpClampsTButLerpUnclampedExtrapolates) {
    Vector3 a{0, 0, 0}, b{2, 4, -2};
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, 0.5f), {1, 2, -1}));
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, -1), a));
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, 5), b));
    EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, 2), {4, 8, -4}));
}

TEST(Vec3, MoveTowardsNeverOvershoots) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    // A step of 2.5 covers half of the distance 5. Steps of exactly 5 and of 100 both end on the
    // target, and equal points must not lead to a division by their zero distance.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 0, 4}, 2.5f, {1.5f, 0, 2}},
        {{0, 0, 0}, {3, 0, 4}, 5, {3, 0, 4}},
        {{0, 0, 0}, {3, 0, 4}, 100, {3, 0, 4}},
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Vec3::MoveTowards(c.current, c.target, c.maxDelta), c.expected));

    Vector3 p{0, 0, 0}, target{1, 2, 2};
    for (int i = 0; i < 20; ++i) {
        p = Vec3::MoveTowards(p, target, 0.7f);
        ASSERT_LE(Vec3::Distance(p, Vector3{}), 3.0f + 1e-5f);
    }
    // The target is 3 away and 3 / 0.7 is about 4.3, so the fifth step arrives and the other
    // fifteen must leave p alone. The exact comparison asks for the target itself, not a rounded
    // sum close to it.
    EXPECT_EQ(p, target);
}

TEST(Vec3, SmoothDampConvergesWithoutOvershoot) {
    Vector3 p{0, 0, 0}, velocity{0, 0, 0};
    const Vector3 target{4, -2, 8};
    // Taken once before the loop: the direction from start to target is the fixed reference for
    // telling "short of" from "past".
    const Vector3 path = Vec3::Normalized(target - p);
    float previousDistance = Vec3::Distance(p, target);
    for (int i = 0; i < 600; ++i) {
        p = Vec3::SmoothDamp(p, target, velocity, 0.25f, 1.0f / 60.0f);
        // The sign turns negative once p is beyond the target along the path, which the distance
        // alone could not show.
        ASSERT_GE(glm::dot(target - p, path), 0.0f) << "passed the target at step " << i;
        float distance = Vec3::Distance(p, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << "step " << i;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(p, target, 1e-3f));
}

TEST(Vec3, SmoothDampWithAZeroFrameTimeGivesNoNaN) {
    Vector3 velocity{0, 0, 0};
    // Smoothing time and frame time are both zero, so dividing by either would give an infinity or
    // NaN. The velocity is checked too because the next call takes it as input.
    Vector3 p = Vec3::SmoothDamp({1, 2, 3}, {5, 5, 5}, velocity, 0.0f, 0.0f);
    EXPECT_TRUE(Finite(p));
    EXPECT_TRUE(Finite(velocity));
    EXPECT_TRUE(Near(p, {1, 2, 3}));

    // A paused camera (smoothing time = frame time x factor = 0) that resumes still ends up finite.
    p = Vec3::SmoothDamp(p, {5, 5, 5}, velocity, 0.0f, 1.0f / 60.0f);
    EXPECT_TRUE(Finite(p));
    EXPECT_TRUE(Finite(velocity));
    EXPECT_TRUE(Near(p, {5, 5, 5}, 1e-3f));
}

TEST(Vec3, SmoothDampStopsOnTheTargetWhenItsVelocityWouldCarryItPast) {
    // At 300 units per second a 0.1 s step would cover 30 units, while the target is only 1 away.
    Vector3 velocity{0, 0, 300};
    Vector3 p = Vec3::SmoothDamp({0, 0, 0}, {0, 0, 1}, velocity, 0.5f, 0.1f);
    EXPECT_EQ(p, Vector3(0, 0, 1));
    EXPECT_EQ(velocity, Vector3(0, 0, 0));
}

TEST(Vec3, SlerpTurnsTheDirectionAndInterpolatesTheLength) {
    Vector3 a{1, 0, 0}, b{0, 0, 3};
    // Halfway, the length is (1 + 3) / 2 = 2 and the direction has turned 45 of the 90 degrees.
    Vector3 mid = Vec3::Slerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 2.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Angle(mid, a), 45.0f, 1e-3f);
    EXPECT_NEAR(Vec3::Angle(mid, b), 45.0f, 1e-3f);
    EXPECT_NEAR(mid.y, 0.0f, 1e-6f);
    EXPECT_TRUE(Near(Vec3::Slerp(a, b, -2), a));
    EXPECT_TRUE(Near(Vec3::Slerp(a, b, 7), b));
    // With t = 2 the turn is 180 degrees and the length 1 + 2 * (3 - 1) = 5, hence (-5, 0, 0).
    EXPECT_TRUE(Near(Vec3::SlerpUnclamped(a, b, 2), {-5, 0, 0}));
}

TEST(Vec3, SlerpHandlesOppositeParallelAndZeroVectors) {
    // Opposite vectors have no unique plane to turn in, so only the length and the right angle are
    // checked, not which perpendicular was picked.
    Vector3 mid = Vec3::Slerp({2, 0, 0}, {-2, 0, 0}, 0.5f);
    EXPECT_TRUE(Finite(mid));
    EXPECT_NEAR(glm::length(mid), 2.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Angle(mid, {1, 0, 0}), 90.0f, 1e-3f);

    EXPECT_TRUE(Near(Vec3::Slerp({0, 1, 0}, {0, 3, 0}, 0.5f), {0, 2, 0}));
    // A zero vector has no direction; the result takes that of the other end and only the length
    // is interpolated.
    EXPECT_TRUE(Near(Vec3::Slerp({0, 0, 0}, {2, 0, 0}, 0.5f), {1, 0, 0}));
    EXPECT_TRUE(Near(Vec3::Slerp({0, 0, 4}, {0, 0, 0}, 0.25f), {0, 0, 3}));
}

TEST(Vec3, ClampMagnitudeShortensOnlyLongVectors) {
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({3, 0, 4}, 2), {1.2f, 0, 1.6f}));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({3, 0, 4}, 10), {3, 0, 4}));
    // A negative limit gives zero; scaling by it would flip the vector.
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({3, 0, 4}, -1), {0, 0, 0}));
}

TEST(Vec3, AngleInDegreesIsPreciseForSmallAngles) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    // The last pair is 1e-4 radians apart. Its cosine differs from 1 by about 5e-9, which a float
    // rounds away, so an arccosine of a float dot product would give 0 and miss the tolerance.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 0, 1}, 90},       {{1, 0, 0}, {-3, 0, 0}, 180}, {{1, 0, 0}, {5, 0, 0}, 0},
        {{1, 0, 0}, {1, 1, 0}, 45},       {{0, 0, 0}, {1, 0, 0}, 0},    {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295780f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.degrees, 1e-5f) << c.degrees;
}

TEST(Vec3, ProjectionsOntoALineAndAPlane) {
    Vector3 v{2, 3, 4};
    // The line's length must cancel out: 6 / 4 * 2 = 3.
    EXPECT_TRUE(Near(Vec3::Project(v, {0, 2, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, {0, 2, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Vec3::Project(v, {0, 0, 0}), {0, 0, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, {0, 0, 0}), v));
}

TEST(Vec3, ReflectMirrorsOffTheSurfaceNormal) {
    EXPECT_TRUE(Near(Vec3::Reflect({1, -1, 0}, {0, 2, 0}), {1, 1, 0}));
    EXPECT_TRUE(Near(Vec3::Reflect({0, 0, 5}, {0, 0, -1}), {0, 0, -5}));
    EXPECT_TRUE(Near(Vec3::Reflect({1, 2, 3}, {0, 0, 0}), {1, 2, 3}));
}
