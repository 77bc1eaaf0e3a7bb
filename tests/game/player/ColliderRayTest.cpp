/*
 * Checks the start point that a ray works out from its origin: the origin's position, lifted along
 * world up and pushed along the origin's forward direction. Yaw and pitch are tested apart, and
 * the last test covers an origin that no longer exists.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "game/player/ColliderRay.h"

using namespace engine;
using DefaultNamespace::ColliderRay;

TEST(ColliderRay, StartIsLiftedAlongWorldUpAndPushedAlongTheOriginsFacing) {
    const struct {
        const char* name;
        Vector3 position;
        float yaw;
        float up;
        float push;
        Vector3 expected;
    } cases[] = {
        {"facing +z", {1, 0, 2}, 0, 1.0f, 0.3f, {1, 1, 2.3f}},
        {"facing +x", {1, 0, 2}, 90, 1.0f, 0.3f, {1.3f, 1, 2}},
        {"facing -z, no lift", {0, 0.5f, 0}, 180, 0, 2.0f, {0, 0.5f, -2}},
        {"no push", {4, 0, 0}, 45, 1.5f, 0, {4, 1.5f, 0}},
    };
    World world;
    GameObject* o = world.CreateGameObject("origin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One origin object serves all the cases, so both position and rotation are set each time
        // to leave nothing over from the case before.
        o->transform().SetPosition(c.position);
        o->transform().SetRotation(Rotation::Euler(0, c.yaw, 0));
        ColliderRay ray;
        ray.origin = &o->transform();
        ray.upPosition = c.up;
        ray.forwardSeparation = c.push;
        // In the second case (1, 0, 2) is lifted by 1 and pushed 0.3 along +x, which gives (1.3,
        // 1, 2).
        Vector3 p = ray.GetFixedPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

TEST(ColliderRay, LiftIgnoresTheOriginsPitch) {
    World world;
    GameObject* o = world.CreateGameObject("origin");
    o->transform().SetRotation(Rotation::Euler(90, 0, 0));  // looking straight down
    ColliderRay ray;
    ray.origin = &o->transform();
    ray.upPosition = 1;
    Vector3 p = ray.GetFixedPosition();
    // A lift along the origin's own up direction would end at (0, 0, 1), since the pitch turns
    // that axis to +z.
    EXPECT_TRUE(Vec3::Equal(p, Vector3(0, 1, 0)));
}

TEST(ColliderRay, DestroyedOriginGivesNoDirection) {
    World world;
    GameObject* o = world.CreateGameObject("origin");
    ColliderRay ray;
    ray.origin = &o->transform();
    world.DestroyImmediate(o);
    // The ray still refers to the destroyed transform, so both queries have to detect that and
    // answer with zero.
    EXPECT_TRUE(Vec3::Equal(ray.Direction(), Vec3::Zero));
    EXPECT_TRUE(Vec3::Equal(ray.GetFixedPosition(), Vec3::Zero));
}
