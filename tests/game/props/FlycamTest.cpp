/*
 * Tests a free camera: cursor locking, mouse look, and movement by keys. FlyScene holds the camera
 * and the world's input, through which the tests set keys and axes before running frames.
 * Distances follow from 60 frames making one second, so a run of that length moves the camera by
 * its speed in metres.
 */
#include "game/props/Flycam.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/math/Rotation.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct FlyScene : PropScene {
    Flycam* cam = world.CreateGameObject("Flycam")->AddComponent<Flycam>();
    engine::Input& input = world.input();
    engine::Vector3 position() const { return cam->transform().position(); }
};

TEST(Flycam, LocksTheCursorAndEndTogglesIt) {
    FlyScene s;
    s.Frames(1);
    EXPECT_TRUE(s.input.cursorLocked());
    EXPECT_FALSE(s.input.cursorVisible());
    s.input.SetKey("end", true);
    s.Frames(1);
    EXPECT_FALSE(s.input.cursorLocked());
    EXPECT_TRUE(s.input.cursorVisible());
    s.Frames(1);
    EXPECT_FALSE(s.input.cursorLocked()) << "held, it toggles once";
    // A frame with the key up ends the first press, so the next one counts as new and locks the
    // cursor again.
    s.input.SetKey("end", false);
    s.Frames(1);
    s.input.SetKey("end", true);
    s.Frames(1);
    EXPECT_TRUE(s.input.cursorLocked());
}

TEST(Flycam, TheMouseTurnsItAndThePitchStopsAtNinetyDegrees) {
    FlyScene s;
    s.input.SetAxis("Mouse X", 6);  // 6 × 90 °/s for 1/6 s = 90 degrees of yaw
    s.Frames(10);
    EXPECT_NEAR(s.cam->rotationX(), 90, 1e-2);
    EXPECT_NEAR(s.cam->transform().forward().x, 1, 1e-3);
    // The yaw input is cleared but the 90 degrees already turned remain. That doesn't disturb the
    // check below, since a camera pitched fully up has forward.y = 1 at any yaw.
    s.input.SetAxis("Mouse X", 0);
    s.input.SetAxis("Mouse Y", 50);
    s.Frames(120);
    EXPECT_FLOAT_EQ(s.cam->rotationY(), 90);
    EXPECT_NEAR(s.cam->transform().forward().y, 1, 1e-3) << "a positive pitch looks up";
    s.input.SetAxis("Mouse Y", -50);
    // The pitch now has to cross the whole 180 degrees from +90 before it can stop at the lower
    // limit.
    s.Frames(240);
    EXPECT_FLOAT_EQ(s.cam->rotationY(), -90);
}

TEST(Flycam, FliesAtItsSpeedsUnderTheKeys) {
    struct Case {
        const char* modifier;
        const char* second;
        float speed;
    };
    // Shift triples the base speed of 10 and ctrl quarters it. The last case holds both and
    // expects 30, so shift wins over ctrl.
    const Case cases[] = {{nullptr, nullptr, 10},
                          {"left shift", nullptr, 30},
                          {"right shift", nullptr, 30},
                          {"left ctrl", nullptr, 2.5f},
                          {"right ctrl", nullptr, 2.5f},
                          {"left shift", "left ctrl", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.modifier ? c.modifier : "none") << " + " << (c.second ? c.second : ""));
        // A fresh scene for each case keeps held keys and distance travelled from carrying over
        // into the next.
        FlyScene s;
        s.Frames(1);
        if (c.modifier) s.input.SetKey(c.modifier, true);
        if (c.second) s.input.SetKey(c.second, true);
        s.input.SetKey("w", true);
        s.Frames(60);
        EXPECT_NEAR(s.position().z, c.speed, 1e-2);
        EXPECT_NEAR(s.position().x, 0, 1e-4);
    }
}

TEST(Flycam, StrafesWithTheHorizontalAxisAndClimbsWithQAndE) {
    FlyScene s;
    s.Frames(1);
    s.input.SetKey("d", true);
    s.Frames(30);
    // Half a second at the base speed of 10 gives 5 m.
    EXPECT_NEAR(s.position().x, 5, 1e-2);
    s.input.SetKey("d", false);
    s.input.SetKey("q", true);
    s.Frames(60);
    EXPECT_NEAR(s.position().y, 4, 1e-2);
    s.input.SetKey("q", false);
    s.input.SetKey("e", true);
    s.Frames(30);
    // Q climbed 4 m in one second. E descends at the same 4 m/s, so half a second takes off 2 m
    // and leaves 2.
    EXPECT_NEAR(s.position().y, 2, 1e-2);
}

}  // namespace
