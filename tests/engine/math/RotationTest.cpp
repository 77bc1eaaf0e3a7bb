/*
 * Checks how Rotation builds, converts, blends and compares quaternions. Many tests apply the
 * rotation to a known vector or measure the angle to an expected rotation, because a quaternion
 * and its negative turn things alike and comparing components would reject a correct answer. Near
 * and SameRotation carry these two comparisons and print what went wrong. The cases concentrate on
 * places where the maths degenerates: pitch straight up or down, opposite directions, zero vectors
 * and nearly equal rotations. Exact equality is kept for results that must be the identity.
 */
#include "engine/math/Rotation.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

using engine::Quaternion;
using engine::Rotation;
using engine::Vec3;
using engine::Vector3;

namespace {
::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // The tolerance applies to the distance between the two points, not to each component. A NaN
    // makes this comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float degrees = 1e-2f) {
    // Measuring the angle between the two makes q and -q count as equal, which a comparison of
    // components would not.
    float angle = Rotation::Angle(a, b);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

// These cases fix the sign of each axis. A flipped handedness would still pass the round-trip
// tests below, since building and reading back would flip together, so this table is what catches
// it. The index is printed to find the failing row.
TEST(Rotation, PositiveAnglesTurnTheWayTheWorldExpects) {
    struct Case {
        Quaternion q;
        Vector3 v, expected;
    };
    const std::vector<Case> cases = {
        {Rotation::AngleAxis(90, Vec3::Up), Vec3::Forward, Vec3::Right},      // yaw right
        {Rotation::AngleAxis(90, Vec3::Right), Vec3::Forward, Vec3::Down},    // pitch nose down
        {Rotation::AngleAxis(90, Vec3::Forward), Vec3::Right, Vec3::Up},      // roll
        {Rotation::Euler(0, 90, 0), Vec3::Forward, Vec3::Right},
        {Rotation::Euler(0, -90, 0), Vec3::Forward, Vec3::Left},
        {Rotation::Euler(90, 0, 0), Vec3::Forward, Vec3::Down},
        {Rotation::Euler(0, 180, 0), Vec3::Right, Vec3::Left},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(Near(cases[i].q * cases[i].v, cases[i].expected)) << i;
}

// Traced for pitch 30 and yaw 90: forward (0, 0, 1) pitches to (0, -0.5, 0.866), and the yaw then
// turns the z part onto x, giving (0.866, -0.5, 0).
TEST(Rotation, EulerAppliesZThenXThenY) {
    // Pitch 30 down, then yaw 90: the nose points right and down (the other order would give +X).
    EXPECT_TRUE(Near(Rotation::Euler(30, 90, 0) * Vec3::Forward, {std::cos(30 * engine::Mathf::Deg2Rad),
                                                                   -std::sin(30 * engine::Mathf::Deg2Rad), 0}));
    // Roll 90 first turns right into up, which the yaw then leaves alone.
    EXPECT_TRUE(Near(Rotation::Euler(0, 90, 90) * Vec3::Right, Vec3::Up));
    EXPECT_TRUE(SameRotation(Rotation::Euler(Vector3(10, 20, 30)), Rotation::Euler(10, 20, 30), 1e-4f));
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so many angle triples describe
// one rotation. The test therefore rebuilds a quaternion from the result and compares rotations,
// not angles. Values a hair off 90 probe the switch into that special case.
TEST(Rotation, ToEulerRoundTripsATableOfAngles) {
    const std::vector<Vector3> angles = {
        {0, 0, 0},       {10, 20, 30},  {45, 90, 0},     {-30, 200, 15},  {0, 330, 0},    {89.9f, 10, 20},
        {90, 30, 40},    {-90, 0, 70},  {270, 45, 45},   {120, 30, 60},   {359, 359, 359}, {180, 0, 0},
        {90.001f, 5, 5}, {-89.999f, 100, -100}, {89.99999f, 50, 10}, {0, 0, 180}, {60, -170, -80},
    };
    for (const auto& a : angles) {
        Quaternion q = Rotation::Euler(a);
        Vector3 e = Rotation::ToEuler(q);
        for (int k = 0; k < 3; ++k) {
            // Angles are reported from 0 up to but not including 360, so an input of -30 comes
            // back as 330.
            EXPECT_GE(e[k], 0.0f) << a.x << "," << a.y << "," << a.z;
            EXPECT_LT(e[k], 360.0f) << a.x << "," << a.y << "," << a.z;
        }
        EXPECT_TRUE(SameRotation(Rotation::Euler(e), q)) << a.x << "," << a.y << "," << a.z;
    }
}

// With pitch strictly between -90 and 90 the triple is unique up to whole turns, so the angles
// themselves can be compared. DeltaAngle removes the whole turns: 720 matches 0, and -30 matches
// 330.
TEST(Rotation, ToEulerGivesBackTheAuthoredAnglesAwayFromStraightUpOrDown) {
    const std::vector<Vector3> angles = {{10, 20, 30}, {-30, 200, 15}, {0, 330, 0}, {80, -45, 300}, {-60, 720, -10}};
    for (const auto& a : angles) {
        Vector3 e = Rotation::ToEuler(Rotation::Euler(a));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(engine::Mathf::DeltaAngle(a[k], e[k]), 0.0f, 1e-3f) << a.x << "," << a.y << "," << a.z;
        }
    }
}

// Random axes reach orientations that nobody would list by hand, and the fixed seed makes a
// failing index reproducible.
TEST(Rotation, ToEulerRoundTripsSeededRandomRotations) {
    engine::Random::InitState(2024);
    for (int i = 0; i < 2000; ++i) {
        Quaternion q = Rotation::AngleAxis(engine::Random::Range(-360.0f, 360.0f), engine::Random::OnUnitSphere());
        ASSERT_TRUE(SameRotation(Rotation::Euler(Rotation::ToEuler(q)), q)) << i;
    }
}

// The directions have different lengths, and some point straight up or down, where the default up
// is parallel to forward and gives no sideways axis.
TEST(Rotation, LookRotationPutsForwardAlongTheDirection) {
    const std::vector<Vector3> directions = {
        {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0.3f, -0.2f, 5}, {-4, 0.5f, -1}, {0, -1, 0}, {0, 3, 0}, {0, 1, 1e-7f},
    };
    for (const auto& d : directions) {
        Quaternion q = Rotation::LookRotation(d);
        // Checked first and fatally, because the later comparisons say little about a quaternion
        // holding NaN.
        ASSERT_TRUE(Finite(q)) << d.x << "," << d.y << "," << d.z;
        EXPECT_TRUE(Near(Rotation::Forward(q), Vec3::Normalized(d), 1e-4f)) << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Close to vertical there is no meaningful level, so the check for roll is left out there.
        if (std::fabs(Vec3::Normalized(d).y) < 0.999f) {
            // Upright: no roll, so right stays level and up leans toward the world's up.
            EXPECT_NEAR(Rotation::Right(q).y, 0.0f, 1e-5f) << d.x << "," << d.y << "," << d.z;
            EXPECT_GT(Rotation::Up(q).y, 0.0f) << d.x << "," << d.y << "," << d.z;
        }
    }
}

TEST(Rotation, LookingAlongRightIsAYawOfNinety) {
    Vector3 e = Rotation::ToEuler(Rotation::LookRotation(Vec3::Right));
    // An angle of zero may come back as 359.999, so pitch and roll are compared by their shortest
    // difference; the yaw of 90 is far from the wrap and is compared directly.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, e.x), 0, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, e.z), 0, 1e-3f);
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({0, 0, -2}), Rotation::Euler(0, 180, 0)));
}

// The right axis is up cross forward: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), which is down.
TEST(Rotation, LookRotationHonoursAGivenUp) {
    Quaternion q = Rotation::LookRotation(Vec3::Forward, Vec3::Right);
    EXPECT_TRUE(Near(Rotation::Forward(q), Vec3::Forward));
    EXPECT_TRUE(Near(Rotation::Up(q), Vec3::Right));
    EXPECT_TRUE(Near(Rotation::Right(q), Vec3::Down));

    // An up that is not at right angles to forward is straightened, keeping forward exact.
    q = Rotation::LookRotation({1, 0, 0}, {1, 1, 0});
    // Removing the part of (1, 1, 0) that lies along forward (1, 0, 0) leaves (0, 1, 0), the plain
    // up.
    EXPECT_TRUE(Near(Rotation::Forward(q), Vec3::Right));
    EXPECT_TRUE(Near(Rotation::Up(q), Vec3::Up));
}

TEST(Rotation, LookingStraightDownOrUpIsAPurePitch) {
    EXPECT_TRUE(SameRotation(Rotation::LookRotation(Vec3::Down), Rotation::Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(Rotation::LookRotation(Vec3::Up), Rotation::Euler(-90, 0, 0)));
    // Here the given up equals forward, so it says nothing about roll. Only a finite result with
    // the right forward is required.
    Quaternion q = Rotation::LookRotation(Vec3::Forward, Vec3::Forward);
    EXPECT_TRUE(Finite(q));
    EXPECT_TRUE(Near(Rotation::Forward(q), Vec3::Forward));
}

// A zero vector has no direction to normalise. The result must be exactly the identity, with a
// single warning that names the method so the caller can be found in the log.
TEST(Rotation, LookRotationOfAZeroDirectionIsIdentityWithAWarning) {
    engine::LogCapture log;
    Quaternion q = Rotation::LookRotation({0, 0, 0});
    EXPECT_EQ(q, Rotation::Identity());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("LookRotation"));
}

// Slerp limits t to 0..1, so -1 and 3 return the ends; the unclamped form at t = 2 carries the 90
// degree yaw on to 180.
TEST(Rotation, SlerpClampsTAndTakesTheShortWay) {
    Quaternion a = Rotation::Identity();
    Quaternion b = Rotation::AngleAxis(90, Vec3::Up);
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, 0.5f), Rotation::AngleAxis(45, Vec3::Up)));
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, 3), b));
    EXPECT_TRUE(SameRotation(Rotation::SlerpUnclamped(a, b, 2), Rotation::AngleAxis(180, Vec3::Up)));
    // -b is the same rotation as b; the halfway point must still be the 45 degree yaw.
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, -b, 0.5f), Rotation::AngleAxis(45, Vec3::Up)));
    // Nearly equal rotations take the linear path, which must stay normalised.
    Quaternion c = Rotation::AngleAxis(0.01f, Vec3::Right);
    EXPECT_NEAR(glm::length(Rotation::Slerp(a, c, 0.5f)), 1.0f, 1e-6f);
}

// 270 degrees one way is 90 the other, and the smaller angle is reported. For 0.01 degrees the
// cosine of the half angle rounds to 1 in float, so an arc cosine alone would return 0 and fail
// here.
TEST(Rotation, AngleBetweenRotationsInDegrees) {
    struct Case {
        float degrees;
        Vector3 axis;
        float expected;
    };
    const std::vector<Case> cases = {
        {0, {0, 1, 0}, 0}, {30, {0, 1, 0}, 30}, {180, {1, 0, 0}, 180}, {270, {0, 0, 1}, 90}, {0.01f, {1, 1, 0}, 0.01f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), Rotation::AngleAxis(c.degrees, c.axis)), c.expected, 1e-3f)
            << c.degrees;
    }
    Quaternion q = Rotation::Euler(10, 20, 30);
    // Multiplying on the right adds a 25 degree turn in the frame of q, and the angle between the
    // two does not depend on q itself.
    EXPECT_NEAR(Rotation::Angle(q, q * Rotation::AngleAxis(25, Vec3::Up)), 25.0f, 1e-3f);
}

// An axis of length 5 must act like one of length 1, or the quaternion would not be a unit one. A
// zero axis names no direction, so the angle is dropped.
TEST(Rotation, AngleAxisNormalisesTheAxisAndIgnoresAZeroOne) {
    EXPECT_TRUE(Near(Rotation::AngleAxis(90, {0, 5, 0}) * Vec3::Forward, Vec3::Right));
    EXPECT_EQ(Rotation::AngleAxis(45, {0, 0, 0}), Rotation::Identity());
}

// For opposite vectors the cross product is zero and gives no axis, so one must be chosen; the
// nearly opposite pairs test the approach to that case. Lengths differ on purpose, as only
// directions count.
TEST(Rotation, FromToRotationIsTheShortestArc) {
    struct Case {
        Vector3 from, to;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 0, 1}},   {{0, 0, 1}, {0, 0, -1}},  {{0, 1, 0}, {0, -2, 0}}, {{1, 2, 3}, {-1, -2, -3}},
        {{1, 0, 0}, {-1, 1e-4f, 0}}, {{0, 0, 1}, {0, 0, 4}}, {{3, -1, 2}, {0.5f, 4, -1}}, {{1, 0, 0}, {-1, 0, 1e-7f}},
    };
    for (const auto& c : cases) {
        Quaternion q = Rotation::FromToRotation(c.from, c.to);
        ASSERT_TRUE(Finite(q));
        EXPECT_TRUE(Near(q * Vec3::Normalized(c.from), Vec3::Normalized(c.to), 1e-4f))
            << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << "," << c.to.y << "," << c.to.z;
        // Hitting the target is not enough, since an extra twist about it would also pass.
        // Matching the angle between the vectors proves that the turn is the shortest one.
        EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), q), Vec3::Angle(c.from, c.to), 0.05f);
    }
    // Facing the other way turns about up, as a character would.
    Quaternion turn = Rotation::FromToRotation(Vec3::Forward, Vec3::Back);
    EXPECT_TRUE(Near(Rotation::Up(turn), Vec3::Up));
    // A zero vector has no direction to turn from, so the identity is returned.
    EXPECT_EQ(Rotation::FromToRotation({0, 0, 0}, Vec3::Up), Rotation::Identity());
}

TEST(Rotation, RotateTowardsStepsByAtMostMaxDegrees) {
    Quaternion from = Rotation::Identity();
    Quaternion to = Rotation::Euler(0, 90, 0);
    Quaternion step = Rotation::RotateTowards(from, to, 10);
    EXPECT_NEAR(Rotation::Angle(from, step), 10.0f, 1e-3f);
    EXPECT_NEAR(Rotation::Angle(step, to), 80.0f, 1e-3f);
    // A limit larger than the 90 degrees that remain must stop at the target, not swing beyond it.
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, to, 200), to));

    Quaternion q = from;
    // Twelve steps of 7 make 84 degrees and the thirteenth covers the last 6; the other seven must
    // leave the rotation at the target.
    for (int i = 0; i < 20; ++i) q = Rotation::RotateTowards(q, to, 7);
    EXPECT_TRUE(SameRotation(q, to, 1e-3f));
}

// The inverse is applied on the left to undo a rotated vector, and on the right to cancel the
// rotation itself.
TEST(Rotation, InverseUndoesTheRotation) {
    Quaternion q = Rotation::Euler(20, -70, 130);
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Rotation::Inverse(q) * (q * v), v, 1e-4f));
    EXPECT_TRUE(SameRotation(q * Rotation::Inverse(q), Rotation::Identity()));
}

// A yaw of 90 turns forward onto right, so right moves on to back, while up lies on the axis and
// stays.
TEST(Rotation, AxesOfAYawedRotation) {
    Quaternion q = Rotation::Euler(0, 90, 0);
    EXPECT_TRUE(Near(Rotation::Forward(q), Vec3::Right));
    EXPECT_TRUE(Near(Rotation::Right(q), Vec3::Back));
    EXPECT_TRUE(Near(Rotation::Up(q), Vec3::Up));
}
