/*
 * Checks the escape that begins when the player enters a trigger volume: the player is switched
 * off, the helicopter's animator starts, and later the final screen appears. EscapeScene covers
 * the timing and the choice of visitor with real trigger contacts. The enemy rig covers the effect
 * on a zombie that is already in pursuit.
 */
#include "game/props/ZombieManagerScene.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/enemies/EnemyKnife.h"
#include "tests/game/enemies/EnemyTestRig.h"
#include "PropScene.h"

using props::PropScene;

namespace {

struct EscapeScene : PropScene {
    // Stands 10 units from the pad, whose volume reaches only 1 unit from its centre, so nothing
    // has been entered when a test begins.
    engine::GameObject* character = Walker("Player", "Player", {0, 0, -10});
    engine::GameObject* heli = world.CreateGameObject("Heli");
    engine::Animator* rotor = AnimatorOn(heli);
    engine::GameObject* canvas = world.CreateGameObject("CanvasAlive");
    ZombieManagerScene* escape = Volume("Helipad", {0, 0, 0})->AddComponent<ZombieManagerScene>();
    EscapeScene() {
        // The animator and the screen start switched off, so that their coming on marks the steps
        // of the escape.
        rotor->SetEnabled(false);
        canvas->SetActive(false);
        escape->player = character;
        escape->heliAnimator = rotor;
        escape->canvasAlive = canvas;
        Frames(1);
    }
};

TEST(ZombieManagerScene, ThePlayerVanishesTheHelicopterLeavesAndTheScreenShowsSevenSecondsLater) {
    EscapeScene s;
    s.character->transform().SetPosition({0, 0, 0});
    double start = s.Now();
    while (s.character->activeSelf() && s.Now() - start < 1) s.Frames(1);
    ASSERT_FALSE(s.character->activeSelf());
    // Both delays count from the frame in which the player vanished: 2 s to the rotor and 7 s to
    // the screen, so 5 s lie between them. The limits in the loops keep a failing run from going
    // on forever.
    double entered = s.Now();
    while (!s.rotor->enabled() && s.Now() - entered < 10) s.Frames(1);
    EXPECT_NEAR(s.Now() - entered, 2.0, 0.05);
    while (!s.canvas->activeSelf() && s.Now() - entered < 10) s.Frames(1);
    EXPECT_NEAR(s.Now() - entered, 7.0, 0.05);
}

TEST(ZombieManagerScene, AnEnemyNoLongerTouchesThePadsVisitor) {
    EscapeScene s;
    engine::GameObject* zombie = s.Walker("Zombie", "Enemy", {0, 0, 10});
    s.Frames(1);
    // The zombie has the same kind of body as the player and differs in its tag, so the pad must
    // tell visitors apart by more than contact.
    zombie->transform().SetPosition({0, 0, 0});
    s.Run(0.5);
    EXPECT_TRUE(s.character->activeSelf());
    EXPECT_FALSE(s.rotor->enabled());
}

class ZombieManagerSceneEnemies : public EnemiesTest::EnemyRig {};

TEST_F(ZombieManagerSceneEnemies, TheEscapeEndsEveryPursuitEvenOneAHitForcedOn) {
    engine::GameObject* character = MakePlayer({0, 0, 20});
    auto* zombie = MakeEnemy<Enemies::EnemyKnife>({0, 0, 0}, 100, [](Enemies::EnemyKnife& k) {
        k.attackDetectionRange = 3;  // the player is far outside its sight
    });
    world.StepFrames(2);
    zombie->TakeDamage(5, character);  // a hit forces the chase on beyond its sight
    world.StepFrames(2);
    ASSERT_TRUE(zombie->isPursuing());
    ASSERT_TRUE(zombie->isForcedToFollow());

    auto* escape = world.CreateGameObject("Helipad")->AddComponent<ZombieManagerScene>();
    escape->player = character;
    // Called directly, as this Helipad has no collider that could be entered. heliAnimator and
    // canvasAlive stay unset, so ending the pursuit must not depend on them.
    escape->OnTriggerEnter(*character->GetComponent<engine::Collider>());
    world.StepFrames(2);
    EXPECT_FALSE(character->activeSelf());
    EXPECT_FALSE(zombie->isPursuing());
    EXPECT_FALSE(zombie->isForcedToFollow());
    EXPECT_EQ(zombie->currentTargetTransform(), nullptr);
}

}  // namespace
