/*
 * Checks the camera's projection to screen pixels and the choice of the main camera. Points go
 * through the camera's transform and field of view and come back as x and y in pixels from the
 * bottom left, with the distance along the view in z. The main camera is looked up from the
 * present state of tags, enabled flags and active objects, so the last test changes these step by
 * step and asks again.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

constexpr float kWidth = 1920.0f;
constexpr float kHeight = 1080.0f;

TEST(Camera, WorldToScreenPointFollowsTheCamerasView) {
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 point;
        Vector3 expected;  // NaN: only the checks below
    };
    const float edge = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;  // half the view's height at 10 m
    const float aspect = kWidth / kHeight;
    const Case cases[] = {
        {"straight ahead lands at the centre", {0, 1, -5}, {0, 0, 0}, {0, 1, 5}, {kWidth / 2, kHeight / 2, 10}},
        {"the top edge at the field of view", {0, 0, 0}, {0, 0, 0}, {0, edge, 10}, {kWidth / 2, kHeight, 10}},
        {"the right edge at the field of view times the aspect", {0, 0, 0}, {0, 0, 0}, {edge * aspect, 0, 10},
         {kWidth, kHeight / 2, 10}},
        {"turned to face +X, a point on +X is straight ahead", {0, 0, 0}, {0, 90, 0}, {7, 0, 0},
         {kWidth / 2, kHeight / 2, 7}},
        {"turned to face +X, a point on -Z is to its right", {0, 0, 0}, {0, 90, 0}, {10, 0, -edge * aspect},
         {kWidth, kHeight / 2, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the cameras of earlier cases out of it.
        World world;
        auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
        cam->transform().SetPosition(c.cameraPosition);
        cam->transform().SetRotation(Rotation::Euler(c.cameraEuler));
        Vector3 s = cam->WorldToScreenPoint(c.point, kWidth, kHeight);
        EXPECT_NEAR(s.x, c.expected.x, 0.05f);
        EXPECT_NEAR(s.y, c.expected.y, 0.05f);
        EXPECT_NEAR(s.z, c.expected.z, 1e-4f);
    }
}

TEST(Camera, PointsToTheRightAndAboveLandRightOfAndAboveTheCentre) {
    World world;
    auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    // Half the view's height at 10 m is 5.77 m for 540 pixels, so 2 m is about 187 pixels and the
    // point lands near x = 1147. At 20 m the shift halves to about 94.
    Vector3 right = cam->WorldToScreenPoint({2, 0, 10}, kWidth, kHeight);
    Vector3 left = cam->WorldToScreenPoint({-2, 0, 10}, kWidth, kHeight);
    Vector3 up = cam->WorldToScreenPoint({0, 2, 10}, kWidth, kHeight);
    EXPECT_GT(right.x, kWidth / 2);
    EXPECT_NEAR(right.y, kHeight / 2, 1e-3f);
    EXPECT_LT(left.x, kWidth / 2);
    EXPECT_GT(up.y, kHeight / 2);  // screen y grows upwards
    // Farther away, the same offset sits closer to the centre.
    EXPECT_LT(cam->WorldToScreenPoint({2, 0, 20}, kWidth, kHeight).x, right.x);
}

TEST(Camera, PointBehindTheCameraHasNegativeDepthAndMirrors) {
    World world;
    auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    Vector3 behind = cam->WorldToScreenPoint({2, 0, -10}, kWidth, kHeight);
    EXPECT_LT(behind.z, 0.0f);
    // Dividing by a depth of -10 turns the offset round: a point 2 m to the right lands about 187
    // pixels left of the centre.
    EXPECT_LT(behind.x, kWidth / 2);
    // This point has a depth of exactly 0, where a plain division would give infinity.
    Vector3 inPlane = cam->WorldToScreenPoint({1, 0, 0}, kWidth, kHeight);
    EXPECT_TRUE(std::isfinite(inPlane.x));
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    // Made before the tagged ones, so being first is shown not to be enough without the tag.
    auto* untagged = world.CreateGameObject("minimap")->AddComponent<Camera>();
    auto* first = world.CreateGameObject("follow")->AddComponent<Camera>();
    first->gameObject().SetTag("MainCamera");
    auto* second = world.CreateGameObject("cinematic")->AddComponent<Camera>();
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Switching off the object rules a camera out just as disabling the component does.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    (void)untagged;
}

}  // namespace
}  // namespace engine
