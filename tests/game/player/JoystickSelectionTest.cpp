/*
 * Checks that one of three joysticks is shown and returned as the current one while the other two
 * are hidden. The choice comes from two flags that are looked at during a frame, so a test sets
 * them, steps the world once and then compares.
 */
#include "game/player/JoystickSelection.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

struct Hud {
    // Declared first, because the initialisers of the members after it create their objects in
    // this world.
    engine::World world;
    JoystickSelection* selection = world.CreateGameObject("HUD")->AddComponent<JoystickSelection>();
    engine::VirtualJoystick* normal = world.CreateGameObject("Normal")->AddComponent<engine::VirtualJoystick>();
    engine::VirtualJoystick* movable = world.CreateGameObject("Movable")->AddComponent<engine::VirtualJoystick>();
    engine::VirtualJoystick* fixed = world.CreateGameObject("Fixed")->AddComponent<engine::VirtualJoystick>();
    Hud() {
        selection->normalJoystick = normal;
        selection->touchMovableJoystick = movable;
        selection->touchFixedJoystick = fixed;
    }
};

}  // namespace

TEST(JoystickSelection, ShowsAndReadsOnlyTheChosenJoystick) {
    struct Case {
        bool useNormal, useMovable;
        const char* shown;
    } cases[] = {{true, false, "Normal"}, {false, true, "Movable"}, {false, false, "Fixed"}, {true, true, "Normal"}};
    // The flags have an order of preference: normal wins even when both are set, then movable, and
    // fixed is left when neither is set.
    for (const Case& c : cases) {
        // A new scene for each case, so no joystick keeps its active state from the case before.
        Hud h;
        h.selection->useNormalJoystick = c.useNormal;
        h.selection->useTouchMovableJoystick = c.useMovable;
        h.world.StepFrames(1);
        ASSERT_TRUE(h.selection->GetCurrentJoystick()) << c.shown;
        EXPECT_EQ(h.selection->GetCurrentJoystick()->gameObject().name(), c.shown);
        for (auto* j : {h.normal, h.movable, h.fixed})
            EXPECT_EQ(j->gameObject().activeSelf(), j->gameObject().name() == c.shown) << c.shown;
    }
}

TEST(JoystickSelection, FollowsAChangeOfChoiceDuringPlay) {
    Hud h;
    h.world.StepFrames(1);
    // Neither flag has been touched, so the defaults lead to the fixed joystick.
    EXPECT_EQ(h.selection->GetCurrentJoystick(), h.fixed);
    h.selection->useTouchMovableJoystick = true;
    h.world.StepFrames(1);
    EXPECT_EQ(h.selection->GetCurrentJoystick(), h.movable);
    EXPECT_FALSE(h.fixed->gameObject().activeSelf());
}
