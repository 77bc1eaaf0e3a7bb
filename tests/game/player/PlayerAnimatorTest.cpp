/*
 * Runs the player's authored controller on a bare state machine, without a world or a model, and
 * checks the states, parameters and clip events that game code relies on. Body advances the
 * machine in steps of a sixtieth of a second and records the method name of each event raised.
 * Layer 0 holds stances and whole-body poses, layer 1 the shots and layer 2 the bat swings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/animation/AnimatorStateMachine.h"

using engine::AnimatorController;
using engine::AnimatorStateMachine;

// The story player's animator controller as authored in the content folder.
namespace {

std::shared_ptr<const AnimatorController> PlayerController() {
    auto asset = engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/Player.json");
    // A failed load is reported here but does not end the function, so the return has to handle a
    // null asset itself.
    EXPECT_TRUE(asset && asset->controller());
    return asset ? asset->controller() : nullptr;
}

struct Body {
    // Each Body has its own machine, so a test or loop pass starts from the default states and
    // parameters.
    AnimatorStateMachine machine{PlayerController()};
    std::vector<std::string> events;
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.1 s is 6 steps even if the
        // product falls slightly below 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            machine.Update(1.0f / 60, [this](const engine::AnimationEventCall& c) { events.push_back(c.method); });
    }
    std::string State(int layer) const { return machine.GetCurrentStateInfo(layer).name; }
};

}  // namespace

TEST(PlayerAnimator, HasEveryStateTheCodePlays) {
    auto c = PlayerController();
    ASSERT_TRUE(c);
    const char* base[] = {"Idle_Arma", "Run_Arma", "Idle_Bate", "Run_Bate", "Switcher",
                          "BK_Dive_Roll 0", "BK_Lanzar", "BK_Victory", "BK_Die"};
    // An index of 0 or more counts as found.
    for (const char* s : base) EXPECT_GE(c->layers()[0].FindState(s), 0) << s;
    EXPECT_GE(c->layers()[1].FindState("BK_Pistol_Fire"), 0);
    EXPECT_GE(c->layers()[1].FindState("BK_Rifle_Fire"), 0);
    EXPECT_GE(c->layers()[2].FindState("Bat_Swing"), 0);
    EXPECT_GE(c->layers()[2].FindState("Bat_Special"), 0);
    EXPECT_GE(c->FindParameter("IsMoving"), 0);
    EXPECT_GE(c->FindParameter("Weapon"), 0);
}

TEST(PlayerAnimator, RunsWhileMovingAndTakesTheBatStanceForWeaponTwo) {
    Body b;
    b.machine.SetBool("IsMoving", true);
    b.Run(0.1);
    EXPECT_EQ(b.State(0), "Run_Arma");
    b.machine.SetInteger("Weapon", 2);
    b.Run(0.1);
    EXPECT_EQ(b.State(0), "Run_Bate");
    b.machine.SetBool("IsMoving", false);
    b.Run(0.1);
    EXPECT_EQ(b.State(0), "Idle_Bate");
}

TEST(PlayerAnimator, ARollAndAThrowReturnToTheStanceOfTheWeapon) {
    Body b;
    b.machine.Play("BK_Dive_Roll 0", 0);
    b.Run(1.0);
    // The roll is still playing after 1.0 s and over by 1.3 s, which brackets its length without
    // fixing it to a frame.
    EXPECT_EQ(b.State(0), "BK_Dive_Roll 0");
    b.Run(0.3);
    EXPECT_EQ(b.State(0), "Idle_Arma");

    b.machine.SetInteger("Weapon", 2);
    b.Run(0.1);
    b.machine.Play("BK_Lanzar", 0);
    b.Run(1.1);
    EXPECT_EQ(b.State(0), "Idle_Bate");
    // The list has been filling since the start of the test, so it also shows that the roll raised
    // no events.
    EXPECT_EQ(b.events, (std::vector<std::string>{"GrenadeThrowStart", "GrenadeThrowFinish"}));
}

TEST(PlayerAnimator, EverySwingRaisesItsThreeEventsInOrder) {
    for (const char* swing : {"Bat_Swing", "Bat_Special"}) {
        Body b;
        b.machine.Play(swing, 2);
        b.Run(1.0);
        EXPECT_EQ(b.events, (std::vector<std::string>{"BateoStart", "BateoHit", "BateoFinish"})) << swing;
        // One second covers the whole swing and the way back to the state this layer rests in.
        EXPECT_EQ(b.State(2), "Vacio") << swing;
    }
}

TEST(PlayerAnimator, VictoryAndDeathAreNeverLeft) {
    for (const char* pose : {"BK_Victory", "BK_Die"}) {
        Body b;
        b.machine.Play(pose, 0);
        // These two parameters drive the changes of stance, so a transition leading out of the
        // pose on either of them would show within the five seconds.
        b.machine.SetBool("IsMoving", true);
        b.machine.SetInteger("Weapon", 2);
        b.Run(5.0);
        EXPECT_EQ(b.State(0), pose);
    }
}

TEST(PlayerAnimator, AShotGoesBackToTheEmptyUpperBody) {
    Body b;
    b.machine.Play("BK_Rifle_Fire", 1);
    b.Run(0.2);
    EXPECT_EQ(b.State(1), "Vacio");
    b.machine.Play("BK_Pistol_Fire", 1);
    b.Run(0.1);
    EXPECT_EQ(b.State(1), "BK_Pistol_Fire");
    // This makes 0.35 s in all, so the pistol shot ends somewhere between 0.1 and 0.35 s.
    b.Run(0.25);
    EXPECT_EQ(b.State(1), "Vacio");
}
