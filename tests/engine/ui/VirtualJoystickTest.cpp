/*
 * Sets a stick's input by direct calls, with no pointer events, and reads the axes back. Each test
 * builds its own World, so no push carries over from one test to the next. Within the first test a
 * single stick takes the cases in turn, so each input must fully replace the one before.
 */
#include "engine/ui/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {
namespace {

// (3, 4) has length 5 and comes back as (0.6, 0.8). A NaN axis counts as zero and leaves the other
// axis as set.
TEST(VirtualJoystick, InputIsCutToLengthOne) {
    struct Case {
        float x, y, h, v;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.3f, -0.4f, 0.3f, -0.4f},  // inside: as set
        {3.0f, 4.0f, 0.6f, 0.8f},    // along its direction
        {-2.0f, 0.0f, -1.0f, 0.0f},
        {std::nanf(""), 0.5f, 0.0f, 0.5f},
        {inf, 0.0f, 1.0f, 0.0f},
    };
    World world;
    auto* stick = world.CreateGameObject("stick")->AddComponent<VirtualJoystick>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        stick->SetInput(c.x, c.y);
        EXPECT_NEAR(stick->horizontal(), c.h, 1e-6f);
        EXPECT_NEAR(stick->vertical(), c.v, 1e-6f);
        EXPECT_LE(std::hypot(stick->horizontal(), stick->vertical()), 1.0f + 1e-6f);
    }
}

TEST(VirtualJoystick, HiddenStickLetsGo) {
    World world;
    auto* stick = world.CreateGameObject("stick")->AddComponent<VirtualJoystick>();
    stick->SetInput(0.0f, 1.0f);
    // No frame is stepped, so the push must be cleared within this call.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->direction(), Vector2(0.0f));
}

TEST(VirtualJoystick, VariantIsAuthoredByName) {
    struct NoLoader : LoadContext {
        Object* ResolveReference(const Json&) override { return nullptr; }
        std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
    } ctx;
    World world;
    auto* stick = world.CreateGameObject("stick")->AddComponent<VirtualJoystick>();
    detail::ReadRecord([stick](Fields& f) { stick->Describe(f); }, Json{{"variant", "Fixed"}}, ctx);
    EXPECT_EQ(stick->variant(), VirtualJoystick::Variant::Fixed);
    // An unknown name must throw, not quietly leave Fixed in place.
    EXPECT_THROW(detail::ReadRecord([stick](Fields& f) { stick->Describe(f); }, Json{{"variant", "Wobbly"}}, ctx),
                 FieldError);
}

}  // namespace
}  // namespace engine
