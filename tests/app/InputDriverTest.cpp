// The screen's input as the driver hands it to the arena: the stick to the joystick shown, the
// buttons pressed, held and let go.

#include "app/InputDriver.h"

#include <gtest/gtest.h>

#include <string>

#include "app/PlaySession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerCombat.h"
#include "game/player/PlayerData.h"
#include "tests/game/GameContent.h"

namespace {

// Loads the arena and feeds it input one frame at a time. The tests then look at the joystick, the
// weapon routine and the grenade count to see what the input did.
class InputDriverTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    app::InputDriver driver{world};
    DefaultNamespace::PlayerCombat* combat = nullptr;

    void SetUp() override {
        std::string error;
        // An assertion that fails in SetUp keeps the test body from running, so the tests can use
        // combat without checking it again.
        ASSERT_TRUE(app::LoadNamedScene(world, "Arena", error)) << error;
        world.StepFrames(1);
        combat = world.FindFirstObjectOfType<DefaultNamespace::PlayerCombat>();
        ASSERT_NE(combat, nullptr);
    }
    // Input goes in before the step, so the frame that runs already sees it.
    void Give(const app::InputFrame& f) {
        driver.Apply(f);
        world.StepFrames(1);
    }
};

TEST_F(InputDriverTest, TheStickMovesTheJoystickTheScreenShows) {
    app::InputFrame f;
    f.axes[app::InputDriver::kStickX] = 0.6f;
    f.axes[app::InputDriver::kStickY] = -0.5f;
    Give(f);
    auto* shown = world.Find("JoystickMovable")->GetComponent<engine::VirtualJoystick>();
    EXPECT_FLOAT_EQ(shown->horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(shown->vertical(), -0.5f);
    EXPECT_EQ(world.input().GetAxis("Horizontal"), 0) << "the keyboard's axes stay untouched";
    // A frame without axes means a centred stick; the last position must not linger.
    Give({});
    EXPECT_EQ(shown->horizontal(), 0) << "the thumb lifted";
}

TEST_F(InputDriverTest, AHeldButtonPressesOnceAndATapClicksOnRelease) {
    app::InputFrame fire;
    fire.buttons = {"Fire"};
    Give(fire);
    EXPECT_TRUE(combat->routineIsWorking()) << "the fire button is held";
    // The same button in two frames running is one long hold, and the routine must go on through
    // it.
    Give(fire);
    EXPECT_TRUE(combat->routineIsWorking());
    Give({});
    EXPECT_FALSE(combat->routineIsWorking()) << "letting go stops the fire";

    // Taken as a starting value, so the test does not depend on how many grenades the player
    // begins with.
    const int grenades = combat->playerData->currentGranades;
    app::InputFrame tap;
    tap.buttons = {"Grenade"};
    Give(tap);
    EXPECT_EQ(combat->playerData->currentGranades, grenades) << "a click comes when the finger lifts";
    // The empty frame is the release. Holding Grenade used none up, and lifting it takes exactly
    // one.
    Give({});
    EXPECT_EQ(combat->playerData->currentGranades, grenades - 1);
}

TEST_F(InputDriverTest, TheArenaShowsEveryButtonOfAFight) {
    // The driver's names are compared with the names of the button objects in the scene, so
    // renaming either side alone fails here.
    for (const char* name : {app::InputDriver::kFire, app::InputDriver::kGrenade, app::InputDriver::kRoll,
                             app::InputDriver::kWeaponLeft, app::InputDriver::kWeaponRight}) {
        bool shown = false;
        // One match is enough, and shown keeps it while the remaining buttons are looked at.
        for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) shown = shown || b->gameObject().name() == name;
        EXPECT_TRUE(shown) << "no on-screen button \"" << name << "\"";
    }
}

}  // namespace
