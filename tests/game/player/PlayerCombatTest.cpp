/*
 * Checks how the player's combat component fires, throws grenades, draws its aim line and swaps
 * weapons, each time on a freshly built CombatScene. A test sets up a state, drives the component
 * directly or through a UI button, steps the world by kDt and reads the outcome. Shots show up
 * either in the counter, once HoldCounter has been called, or as bullets missing from the player
 * data. A grenade throw runs on clip events, so those checks depend on how much time has been
 * stepped since the throw.
 */
#include "CombatTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/physics/BoxCollider.h"
#include "engine/data/MethodCall.h"
#include "game/combat/TargetDummy.h"
#include "game/combat/GrenadeWeapon.h"

using combattest::CombatScene;
using combattest::kDt;
using engine::Vector3;

namespace combattest {
PB_REGISTER_COMPONENT(CountingWeapon)
}

namespace {

// The fire button as scenes author it: press holds fire, release stops it.
engine::Button* FireButton(CombatScene& s) {
    auto* button = s.world.CreateGameObject("FireButton")->AddComponent<engine::Button>();
    // The calls are bound by method name in a string, so renaming FireWithRoutine or StopFiring
    // breaks these bindings at run time and not at compile time.
    button->onPointerDownCalls().push_back({engine::Ref<engine::Object>(s.combat), "FireWithRoutine", {}});
    button->onPointerUpCalls().push_back({engine::Ref<engine::Object>(s.combat), "StopFiring", {}});
    return button;
}

// Compares each axis on its own within 1e-4. The failures are non-fatal, so one call can report
// all three axes, and the label tells which of several vectors in a test was wrong.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// One row of a table-driven test: apply puts a fresh scene into the state, and name is printed
// when a check fails for that row.
struct Hold {
    const char* name;
    std::function<void(CombatScene&)> apply;
};
// Conditions under which the character may neither fire nor throw.
const std::vector<Hold>& Holds() {
    // Built once and shared by several tests. A test that needs further rows copies the table
    // first, so its additions do not reach the others.
    static const std::vector<Hold> holds = {
        {"dead", [](CombatScene& s) { s.Kill(); }},
        {"rolling", [](CombatScene& s) { s.player->isRolling = true; }},
        {"held by a script", [](CombatScene& s) { s.player->StopPlayer(true); }},
    };
    return holds;
}

}  // namespace

TEST(PlayerCombat, FireButtonHoldsFireEveryFrameFromThePressUntilTheRelease) {
    CombatScene s;
    s.HoldCounter();
    engine::Button* button = FireButton(s);
    ASSERT_TRUE(button->PointerDown());
    EXPECT_EQ(s.counter->fired, 1);  // the first shot comes with the press
    EXPECT_TRUE(s.combat->routineIsWorking());
    s.world.StepFrames(10, kDt);
    // One shot from the press plus one for each of the 10 frames makes 11.
    EXPECT_EQ(s.counter->fired, 11);
    ASSERT_TRUE(button->PointerUp());
    EXPECT_FALSE(s.combat->routineIsWorking());
    // Stepping on after the release shows that the routine itself has ended, not only that its
    // flag was cleared.
    s.world.StepFrames(10, kDt);
    EXPECT_EQ(s.counter->fired, 11);
}

TEST(PlayerCombat, AButtonBoundToFireWeaponPullsTheTriggerOncePerClick) {
    CombatScene s;
    s.HoldCounter();
    auto* button = s.world.CreateGameObject("TapButton")->AddComponent<engine::Button>();
    button->onClickCalls().push_back({engine::Ref<engine::Object>(s.combat), "FireWeapon", {}});
    ASSERT_TRUE(button->Click());
    // The frames after the click would add shots if FireWeapon had started a routine; the count
    // staying at 1 shows it had not.
    s.world.StepFrames(5, kDt);
    EXPECT_EQ(s.counter->fired, 1);
    EXPECT_FALSE(s.combat->routineIsWorking());
}

TEST(PlayerCombat, EveryHoldStartsOneMoreRoutineAndOneStopEndsThemAll) {
    CombatScene s;
    s.HoldCounter();
    s.combat->FireWithRoutine();
    s.combat->FireWithRoutine();
    s.world.StepFrames(5, kDt);
    // Each call fires at once, giving 2, and then two routines fire on each of 5 frames, giving 10
    // more: 12 in all.
    EXPECT_EQ(s.counter->fired, 12);
    s.combat->StopFiring();
    s.world.StepFrames(5, kDt);
    EXPECT_EQ(s.counter->fired, 12);
}

TEST(PlayerCombat, HoldingFireWithThePistolShootsAtThePistolsOwnRate) {
    CombatScene s;
    engine::Button* button = FireButton(s);
    // Ammunition is compared with its starting count, so the test does not depend on how many
    // bullets the scene hands out.
    const int before = s.data->currentBullets;
    button->PointerDown();
    s.world.RunFor(1.0, kDt);  // shots at 0, 0.45 and 0.9 s
    button->PointerUp();
    EXPECT_EQ(before - s.data->currentBullets, 3);
    // At 0.45 s between shots, a routine still alive would fire again at 1.35 s and 1.8 s, both
    // inside this second run.
    s.world.RunFor(1.0, kDt);
    EXPECT_EQ(before - s.data->currentBullets, 3);
}

TEST(PlayerCombat, FireButtonPressIsIgnoredWhileTheCharacterCannotFire) {
    std::vector<Hold> holds = Holds();
    // This row cannot live in Holds(), because the refused-throw test expects isThrowingGrenade to
    // stay false. Setting the flag directly also means that no clip is playing that could clear it
    // during the test.
    holds.push_back({"throwing", [](CombatScene& s) { s.combat->isThrowingGrenade = true; }});
    for (const Hold& h : holds) {
        CombatScene s;
        s.HoldCounter();
        h.apply(s);
        engine::Button* button = FireButton(s);
        button->PointerDown();
        // Fires directly as well as through the button, since both ways in have to refuse.
        s.combat->FireWeapon();
        s.world.StepFrames(5, kDt);
        button->PointerUp();
        EXPECT_EQ(s.counter->fired, 0) << h.name;
        EXPECT_FALSE(s.combat->routineIsWorking()) << h.name;
    }
}

TEST(PlayerCombat, ThrowTakesAGrenadeAtOnceAndEmptiesTheHandUntilTheClipEnds) {
    CombatScene s;
    // Two grenades are needed here: with only one, the second throw below would be refused for
    // lack of stock and would prove nothing about a throw under way.
    ASSERT_EQ(s.data->currentGranades, 2);
    // Gives the body some speed, so that the zero velocity checked below can only come from the
    // throw stopping it.
    s.body->SetVelocity({3, 0, 1});
    s.combat->ThrowGrenade();
    EXPECT_EQ(s.data->currentGranades, 1);  // before the grenade leaves the hand
    EXPECT_TRUE(s.combat->isThrowingGrenade);
    EXPECT_FALSE(s.pistol->gameObject().activeSelf());
    EXPECT_EQ(s.pose(), "BK_Lanzar");
    ExpectNear(s.body->velocity(), {0, 0, 0}, "velocity");

    s.combat->ThrowGrenade();  // a second throw while the first is under way
    EXPECT_EQ(s.data->currentGranades, 1);

    // Time since the throw is 0.3 s after this run, 0.5 s after the next and 0.95 s after the
    // last, which puts the checks on either side of the events at 0.4 s and 0.85 s.
    s.world.RunFor(0.3, kDt);
    EXPECT_EQ(s.world.Find("Grenade(Clone)"), nullptr);
    s.world.RunFor(0.2, kDt);  // the clip's start event at 0.4 s releases the grenade at the pivot
    engine::GameObject* thrown = s.world.Find("Grenade(Clone)");
    ASSERT_NE(thrown, nullptr);
    ExpectNear(thrown->transform().position(), s.pivot->transform().position(), "grenade");
    // Releasing the grenade does not end the throw; the finish event does, and until then the hand
    // stays empty.
    EXPECT_TRUE(s.combat->isThrowingGrenade);

    s.world.RunFor(0.45, kDt);  // the finish event at 0.85 s
    EXPECT_FALSE(s.combat->isThrowingGrenade);
    EXPECT_TRUE(s.pistol->gameObject().activeSelf());
}

TEST(PlayerCombat, TheReleasedGrenadeIsThrownAtEnemiesWithTheCombatsValues) {
    CombatScene s;
    // The components go onto the template before the throw, because the thrown object is a clone
    // of it and is looked up by its clone name.
    s.grenade->AddComponent<engine::Rigidbody>();
    s.grenade->AddComponent<DefaultNamespace::GrenadeWeapon>();
    // Values set on the combat component and read back from the clone below, which shows that they
    // are handed over at the release.
    s.combat->damageToHit = 45;
    s.combat->radiusOfImpact = 4.5f;
    s.combat->ThrowGrenade();
    s.world.RunFor(0.5, kDt);
    engine::GameObject* thrown = s.world.Find("Grenade(Clone)");
    ASSERT_NE(thrown, nullptr);
    auto* g = thrown->GetComponent<DefaultNamespace::GrenadeWeapon>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tagToHit(), "Enemy");
    EXPECT_FLOAT_EQ(g->damageToTake(), 45);
    EXPECT_FLOAT_EQ(g->rangeOfImpact(), 4.5f);
}

TEST(PlayerCombat, ThrowWithoutGrenadesDoesNothing) {
    CombatScene s;
    s.data->currentGranades = 0;
    s.combat->ThrowGrenade();
    EXPECT_EQ(s.data->currentGranades, 0);
    EXPECT_FALSE(s.combat->isThrowingGrenade);
    // The throw pose must not start either, since it is the clip's events that release a grenade
    // and finish a throw.
    EXPECT_NE(s.pose(), "BK_Lanzar");
    EXPECT_TRUE(s.pistol->gameObject().activeSelf());
}

TEST(PlayerCombat, ThrowIsRefusedWhileTheCharacterCannotThrow) {
    for (const Hold& h : Holds()) {
        CombatScene s;
        h.apply(s);
        s.combat->ThrowGrenade();
        // A refused throw must cost nothing, so the count stays at the scene's starting 2.
        EXPECT_EQ(s.data->currentGranades, 2) << h.name;
        EXPECT_FALSE(s.combat->isThrowingGrenade) << h.name;
    }
}

TEST(PlayerCombat, AThrowBlocksFireUntilItsClipFinishes) {
    CombatScene s;
    s.HoldCounter();
    s.combat->ThrowGrenade();
    s.combat->FireWeapon();
    EXPECT_EQ(s.counter->fired, 0);
    // Runs past the finish event at 0.85 s. The shot refused during the throw is not kept for
    // later, so the next call brings the count to 1 and not 2.
    s.world.RunFor(1.0, kDt);
    s.combat->FireWeapon();
    EXPECT_EQ(s.counter->fired, 1);
}

TEST(PlayerCombat, AimLineWithoutTargetPointsAheadLevelWithTheWeapon) {
    CombatScene s;
    s.combat->upDistance = 0.5f;
    s.combat->drawDistance = 10;
    s.root->transform().SetRotation(engine::Rotation::Euler(0, 90, 0));  // facing +x
    s.world.StepFrames(1, kDt);
    // Read after the turn and the frame, because the attack point moves with the character.
    const Vector3 muzzle = s.pistol->attackPoint->position();
    EXPECT_TRUE(s.line->enabled());
    ExpectNear(s.line->GetPosition(0), muzzle + Vector3(0, 0.5f, 0), "start");
    // Ahead is +x after the turn, so the end lies drawDistance (10) further along x, with the same
    // lift of 0.5 as the start: the line stays level.
    ExpectNear(s.line->GetPosition(1), Vector3(muzzle.x + 10, muzzle.y + 0.5f, muzzle.z), "end");
}

TEST(PlayerCombat, AimLineAndShotsFollowTheTargetAndLetGoOfADestroyedOne) {
    CombatScene s;
    engine::GameObject* dummy = s.world.CreateGameObject("Dummy");
    dummy->SetLayer(combattest::kEnemyLayer);
    dummy->transform().SetPosition({1, 0.5f, 6});
    dummy->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    auto* life = dummy->AddComponent<DefaultNamespace::Health>();
    dummy->AddComponent<DefaultNamespace::TargetDummy>();
    s.world.RunFor(0.3, kDt);  // a few sweeps
    const Vector3 muzzle = s.pistol->attackPoint->position();
    // The end takes x and z from the target but its height from the muzzle, so the line stays
    // level although the dummy stands at y 0.5.
    ExpectNear(s.line->GetPosition(1), Vector3(1, muzzle.y, 6), "end on the target");
    const float before = life->life;
    s.combat->FireWeapon();
    EXPECT_LT(life->life, before);

    s.world.Destroy(dummy);
    s.world.StepFrames(2, kDt);  // removed at the end of the first frame, before the next sweep
    ExpectNear(s.line->GetPosition(1), muzzle + Vector3(0, 0, 10), "end ahead again");
    // Long enough for several more sweeps, so the line would swing back if a sweep still found the
    // dummy.
    s.world.RunFor(0.5, kDt);
    s.combat->FireWeapon();  // a miss, not a call into a destroyed target
    ExpectNear(s.line->GetPosition(1), muzzle + Vector3(0, 0, 10), "still ahead");
}

TEST(PlayerCombat, AimLineIsHiddenWhileTheCharacterCannotShoot) {
    std::vector<Hold> holds = Holds();
    holds.push_back({"throwing", [](CombatScene& s) { s.combat->ThrowGrenade(); }});
    holds.push_back({"bat in hand", [](CombatScene& s) {
                         s.selection->ChangeWeaponToTheLeft();
                         // Confirms that one step to the left really reaches the bat. On failure
                         // ASSERT_EQ leaves only this lambda, and the loop goes on.
                         ASSERT_EQ(s.combat->weapon.Get(), s.bat);
                     }});
    for (const Hold& h : holds) {
        CombatScene s;
        h.apply(s);
        // The line is switched off by a frame update, so one frame has to pass after the state is
        // set.
        s.world.StepFrames(1, kDt);
        EXPECT_FALSE(s.line->enabled()) << h.name;
    }
}

TEST(PlayerCombat, WeaponChangeSwapsTheActiveWeaponObject) {
    CombatScene s;
    s.selection->ChangeWeaponToTheRight();
    EXPECT_EQ(s.combat->weapon.Get(), s.rifle);
    EXPECT_FALSE(s.pistol->gameObject().activeSelf());
    EXPECT_TRUE(s.rifle->gameObject().activeSelf());
    EXPECT_FALSE(s.bat->gameObject().activeSelf());
}

TEST(PlayerCombat, AMissingWeaponOrPivotIsASceneFaultNotACrash) {
    CombatScene s;
    // Without a pivot the throw is still accepted and its clip plays, but no grenade appears.
    s.combat->grenadePivot = nullptr;
    s.combat->ThrowGrenade();
    s.world.RunFor(1.0, kDt);
    EXPECT_EQ(s.world.Find("Grenade(Clone)"), nullptr);
    EXPECT_FALSE(s.combat->isThrowingGrenade);  // the clip still ends the throw
    // With no weapon set, the calls below only have to return; reaching the end of the test is the
    // check.
    s.combat->weapon = nullptr;
    s.combat->FireWeapon();
    s.combat->FireWithRoutine();
    s.world.StepFrames(2, kDt);
    s.combat->StopFiring();
}

