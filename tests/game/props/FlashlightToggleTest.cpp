/*
 * Checks that a light is switched off at the start and then flips once for each new press of the x
 * key, with isOn matching the light's active state.
 */
#include "game/props/FlashlightToggle.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

TEST(FlashlightToggle, StartsOffAndEachPressOfXFlipsIt) {
    PropScene s;
    engine::GameObject* light = s.world.CreateGameObject("Light");
    auto* torch = s.world.CreateGameObject("Torch")->AddComponent<FlashlightToggle>();
    torch->lightGO = light;
    s.Frames(1);
    EXPECT_FALSE(light->activeSelf()) << "an authored light that is on starts off";
    for (bool expected : {true, false, true}) {
        s.world.input().SetKey("x", true);
        s.Frames(1);
        EXPECT_EQ(light->activeSelf(), expected);
        EXPECT_EQ(torch->isOn(), expected);
        s.Frames(3);
        EXPECT_EQ(light->activeSelf(), expected) << "holding it is one press";
        // The key must be seen up for a frame, or the next round would continue the same press and
        // flip nothing.
        s.world.input().SetKey("x", false);
        s.Frames(1);
    }
}

}  // namespace
