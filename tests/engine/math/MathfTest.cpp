/*
 * Checks the scalar helpers of Mathf: clamping, interpolation, angle wrapping, damping and noise.
 * Small tables cover the plain cases together with reversed ranges, zero lengths and NaN. The
 * damping tests call SmoothDamp in a loop and feed its value and velocity back in, since the
 * velocity argument carries the motion from one step to the next. The noise tests sample a grid
 * and a line and check bounds, spread and smoothness in place of fixed values.
 */
#include "engine/math/Mathf.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using engine::Mathf;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// NaN fails every ordered comparison, so the result depends on how the bounds are tested; the
// lower bound is the required answer. Infinities clamp like ordinary large values.
TEST(Mathf, ClampKeepsValuesInsideAndSendsNaNToTheLowerBound) {
    struct Case {
        float value, lo, hi, expected;
    };
    const std::vector<Case> cases = {
        {0.5f, 0, 1, 0.5f}, {-3, 0, 1, 0}, {7, 0, 1, 1}, {kNaN, 0, 1, 0}, {kInf, 0, 1, 1}, {-kInf, -2, 2, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Clamp(c.value, c.lo, c.hi), c.expected) << c.value;
    }
    EXPECT_EQ(Mathf::Clamp01(kNaN), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(12, 0, 10), 10);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 10), 0);
}

// With t = 3 the unclamped form gives 2 + (4 - 2) * 3 = 8, while Lerp stops at the end value 4.
TEST(Mathf, LerpClampsTButLerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 3), 8);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, -1), 0);
}

// The range may run downwards: for 20 to 10 the value 12 gives (12 - 20) / (10 - 20) = 0.8. Equal
// ends would divide zero by zero, so that case must return 0.
TEST(Mathf, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 0), 0);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
}

// At 1e6 a gap of 0.5 passes and 2 does not, while at 1 a gap of 0.001 is already too much.
// Against zero a purely relative tolerance would shrink with the other value, hence the floor that
// accepts 1e-7.
TEST(Mathf, ApproximatelyUsesARelativeToleranceWithAFloorNearZero) {
    struct Case {
        float a, b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.001f, false}, {0.0f, 1e-7f, true},   {0.0f, 1e-4f, false},
        {1e6f, 1e6f + 0.5f, true},  {1e6f, 1e6f + 2.0f, false}, {-3.0f, 3.0f, false}, {kNaN, kNaN, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer, so the tolerance can't depend on just
        // one of them.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(Mathf, MoveTowardsStepsByMaxDeltaAndNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 4, 6}, {10, 0, 40, 0}, {5, 5, 1, 5}, {-1, -1.5f, 1, -1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
    // The steps reach 0.3, 0.6 and 0.9; the fourth has only 0.1 left and must land on exactly 1,
    // where the other six stay. The comparison is exact because callers can then test for arrival
    // with ==.
    float v = 0;
    for (int i = 0; i < 10; ++i) v = Mathf::MoveTowards(v, 1.0f, 0.3f);
    EXPECT_EQ(v, 1.0f);
}

// PingPong has a period of twice the length: 2.5 with length 2 is half a unit into the way back,
// so 1.5. A zero length gives 0 for both instead of a division by zero.
TEST(Mathf, RepeatAndPingPongWrapIncludingNegativeTime) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    const std::vector<Case> cases = {
        {0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {3.5f, 2, 1.5f, 0.5f},
        {-0.5f, 2, 1.5f, 0.5f}, {4.0f, 2, 0.0f, 0.0f}, {1.0f, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f) << c.t;
    }
    // In float, 360 - 1e-9 rounds to 360 itself, which lies outside the half-open range, so
    // wrapping a tiny negative needs its own care.
    float r = Mathf::Repeat(-1e-9f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

// Results lie above -180 and up to 180 inclusive. A half turn either way is therefore reported as
// +180, and whole turns vanish: 10 to 730 is 720, which gives 0.
TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    struct Case {
        float current, target, expected;
    };
    const std::vector<Case> cases = {
        {0, 350, -10}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {10, 730, 0}, {-720, 45, 45}, {90, -90, 180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, LerpAngleCrossesZeroTheShortWay) {
    float mid = Mathf::LerpAngle(350, 10, 0.5f);
    // The midpoint may come out as 0 or 360, which are the same heading, so it is compared through
    // DeltaAngle.
    EXPECT_NEAR(Mathf::DeltaAngle(0, mid), 0, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5, 1e-4f);
    // t = 2 is clamped to 1, giving 10 - 20 = -10; the result is not wrapped to 350.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10, 1e-4f);
}

// 600 steps of 1/60 make ten seconds, many times the smoothing time of 0.3. Each step must neither
// pass the target nor move back, so the curve rises steadily.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float value = 0, velocity = 0;
    const float target = 10;
    float previous = value;
    for (int i = 0; i < 600; ++i) {
        value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, target) << "step " << i;
        ASSERT_GE(value, previous) << "step " << i;
        previous = value;
    }
    EXPECT_NEAR(value, target, 1e-3f);
}

// The velocity must be cleared as well as the value, or the next step would start by leaving the
// target again.
TEST(Mathf, SmoothDampStopsOnTheTargetWhenItsVelocityWouldCarryItPast) {
    float velocity = 500;  // far more than needed to reach the target within the step
    float value = Mathf::SmoothDamp(0, 1, velocity, 0.5f, 0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

// A smoothing time of zero or less must not be divided by as it is, and neither must a zero time
// step. When no time passes, the value has to stay at its start.
TEST(Mathf, SmoothDampWithZeroTimesGivesNoNaN) {
    struct Case {
        float smoothTime, deltaTime;
    };
    const std::vector<Case> cases = {{0, 0}, {0, 1.0f / 60}, {0.3f, 0}, {-1, 0}};
    for (const auto& c : cases) {
        float velocity = 0;
        float value = Mathf::SmoothDamp(2, 5, velocity, c.smoothTime, c.deltaTime);
        EXPECT_TRUE(std::isfinite(value)) << c.smoothTime << "," << c.deltaTime;
        EXPECT_TRUE(std::isfinite(velocity)) << c.smoothTime << "," << c.deltaTime;
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 5.0f);
        if (c.deltaTime == 0) {
            EXPECT_EQ(value, 2.0f);
        }
    }
}

// At 2 units a second, the 5 simulated seconds cover about 10 of the 100 units, so the target
// stays far off and the limit matters throughout. The 1% slack absorbs float rounding.
TEST(Mathf, SmoothDampKeepsUnderTheSpeedLimit) {
    float value = 0, velocity = 0;
    const float dt = 0.05f, maxSpeed = 2.0f;
    for (int i = 0; i < 100; ++i) {
        float next = Mathf::SmoothDamp(value, 100, velocity, 1.0f, dt, maxSpeed);
        ASSERT_LE((next - value) / dt, maxSpeed * 1.01f) << "step " << i;
        value = next;
    }
    EXPECT_GT(value, 0.0f);
}

TEST(Mathf, SignIsNeverZero) {
    EXPECT_EQ(Mathf::Sign(-2.5f), -1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, DegreeRadianConstantsAreInverse) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::Pi);
    EXPECT_FLOAT_EQ(Mathf::Pi * Mathf::Rad2Deg, 180.0f);
}

TEST(Mathf, PerlinNoiseStaysWithinZeroToOneAndVaries) {
    // The extremes start swapped, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            float x = -50.0f + i * 0.537f, y = -30.0f + j * 0.411f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f) << x << "," << y;
            ASSERT_LE(n, 1.0f) << x << "," << y;
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
        }
    }
    // A constant 0.5 would pass the bounds above; these two lines demand real variation.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Far from the origin the field is still valid and not flat.
    EXPECT_NE(Mathf::PerlinNoise(1e7f + 0.3f, 0.7f), Mathf::PerlinNoise(1e7f + 0.6f, 0.2f));
}

// A step of 0.001 may change the noise by less than 0.01, so a jump at a cell border would show.
// At whole-number coordinates the offsets to the nearest corner are zero, which leaves the middle
// value 0.5; NaN input falls back to that same value.
TEST(Mathf, PerlinNoiseIsContinuousAndHalfOnTheLattice) {
    for (int i = 0; i < 2000; ++i) {
        float x = -20.0f + i * 0.0213f, y = 3.7f - i * 0.0171f;
        float n = Mathf::PerlinNoise(x, y);
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f) << x << "," << y;
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x, y + 1e-3f) - n), 0.01f) << x << "," << y;
    }
    for (int i = -3; i <= 3; ++i) EXPECT_FLOAT_EQ(Mathf::PerlinNoise(static_cast<float>(i), 2.0f * i), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(kNaN, 1), 0.5f);
}
