// Waits for physics, audio, particles, the animator, the damage contract and the player data, which are being written alongside.
#if __has_include("engine/physics/Physics.h") && __has_include("game/combat/IDamagable.h") && \
    __has_include("game/core/TaskCancellationSource.h") && __has_include("game/player/PlayerData.h") && \
    __has_include("engine/animation/Animator.h") && __has_include("engine/audio/AudioSource.h") && \
    __has_include("engine/render/ParticleSystem.h") && __has_include("engine/ui/Sprite.h")

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/combat/AnimationEvents.h"
#include "game/combat/BatWeapon.h"
#include "game/combat/WeaponTestScene.h"

using namespace engine;
using DefaultNamespace::AnimationEvents;
using DefaultNamespace::BatWeapon;
using DefaultNamespace::TargetData;
using sweeptest::Dummy;
using weapontest::Armed;
using weapontest::TargetOf;

namespace {

// Frames of 1/64 s keep the bat's clocks exact, so a swing "exactly at the limit" really is.
constexpr float kFrame = 1.0f / 64.0f;

struct BatWeaponTest : ::testing::Test {
    World world;
    Armed<BatWeapon> bat{world, 0};
    AnimationEvents* events = bat.body->AddComponent<AnimationEvents>();
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 2});
    Dummy* dummy = enemy->GetComponent<Dummy>();

    void SetUp() override {
        // The bat is authored inactive under the hand and wired before it is first taken out.
        bat.weaponObject->SetActive(false);
        bat.weapon->animator = bat.animator;
        bat.weapon->animationEvents = events;
        bat.weapon->idBateo = "Bat_Swing";
        bat.weapon->idBateoSpecial = "Bat_Special";
        bat.weaponObject->SetActive(true);
    }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // A whole swing as its clip plays it: start, hit, end.
    void Swing(TargetData target) {
        bat.weapon->FireWeapon2(target);
        events->BateoStart();
        events->BateoHit();
        events->BateoFinish();
    }
};

}  // namespace

TEST_F(BatWeaponTest, SecondSwingWithinTheLimitIsSpecial) {
    Swing(TargetOf(enemy));
    Seconds(1.0f);  // exactly minTimeToAcummSpecial and timeToShootAgain
    Swing(TargetOf(enemy));
    ASSERT_EQ(dummy->hits.size(), 2u);
    EXPECT_EQ(dummy->hits[0].damage, 15);
    EXPECT_EQ(dummy->hits[1].damage, 25);
    EXPECT_EQ(dummy->hits[1].causer.Get(), bat.weaponObject);
    EXPECT_EQ(bat.StatesPlayed("Bat_Swing", 2), 1);
    EXPECT_EQ(bat.StatesPlayed("Bat_Special", 2), 1);
    EXPECT_FALSE(bat.weapon->specialBateo);  // cleared at the end of the swing
}

TEST_F(BatWeaponTest, LateSwingNeitherCountsNorResetsTheCombo) {
    Swing(TargetOf(enemy));
    Seconds(1.25f);
    Swing(TargetOf(enemy));  // too late to count: still one swing in the combo
    Seconds(1.0f);
    Swing(TargetOf(enemy));  // the second counted swing
    ASSERT_EQ(dummy->hits.size(), 3u);
    EXPECT_EQ(dummy->hits[0].damage, 15);
    EXPECT_EQ(dummy->hits[1].damage, 15);
    EXPECT_EQ(dummy->hits[2].damage, 25);
}

TEST_F(BatWeaponTest, ComboLengthIsAuthored) {
    bat.weapon->produceSpecialBateoEvery = 3;
    bat.weapon->timeToShootAgain = 0.5f;
    for (int i = 0; i < 6; ++i) {
        Swing(TargetOf(enemy));
        Seconds(0.5f);
    }
    ASSERT_EQ(dummy->hits.size(), 6u);
    const float expected[] = {15, 15, 25, 15, 15, 25};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dummy->hits[i].damage, expected[i]) << i;
}

TEST_F(BatWeaponTest, SwingsWaitForTheCoolDown) {
    bat.weapon->timeToShootAgain = 0.8f;
    Swing(TargetOf(enemy));
    Seconds(0.5f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_EQ(bat.StatesPlayed("Bat_Swing", 2) + bat.StatesPlayed("Bat_Special", 2), 1);
    Seconds(0.5f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_EQ(bat.StatesPlayed("Bat_Swing", 2) + bat.StatesPlayed("Bat_Special", 2), 2);
}

TEST_F(BatWeaponTest, ReachIsHorizontalDistance) {
    const struct {
        Vector3 position;
        bool hit;
    } cases[] = {
        {{0, 0, 2.9f}, true},
        {{0, 0, 3.5f}, false},
        {{0, 0, -2.9f}, true},  // behind counts too: the swing hits whatever it was given
        {{0, 4, 2.0f}, true},   // height is ignored
        {{2.5f, 0, 2.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << " " << c.position.y << " " << c.position.z);
        dummy->hits.clear();
        enemy->transform().SetPosition(c.position);
        Swing(TargetOf(enemy));
        Seconds(2.0f);
        EXPECT_EQ(dummy->hits.size(), c.hit ? 1u : 0u);
    }
}

TEST_F(BatWeaponTest, SwingHoldsAttacksFromItsStartToItsEnd) {
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(bat.weapon->allowToAttack);
    events->BateoStart();
    EXPECT_FALSE(bat.weapon->allowToAttack);
    Seconds(2.0f);
    bat.weapon->FireWeapon2(TargetOf(enemy));  // still swinging
    EXPECT_EQ(bat.StatesPlayed("Bat_Swing", 2), 1);
    events->BateoFinish();
    EXPECT_TRUE(bat.weapon->allowToAttack);
}

TEST_F(BatWeaponTest, PuttingTheBatAwayMidSwingClearsTheSpecialAndTakingItOutMakesItReady) {
    Swing(TargetOf(enemy));
    Seconds(1.0f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    events->BateoStart();
    ASSERT_TRUE(bat.weapon->specialBateo);
    Seconds(1.0f);  // the cool-down runs out while the long swing is still under way
    bat.weaponObject->SetActive(false);
    EXPECT_FALSE(bat.weapon->specialBateo);
    EXPECT_FALSE(bat.weapon->allowToAttack);  // left as the cut swing had it
    events->BateoHit();  // the clip plays on, but the bat no longer listens
    EXPECT_EQ(dummy->hits.size(), 1u);
    world.StepFrames(1, kFrame);
    bat.weaponObject->SetActive(true);
    EXPECT_TRUE(bat.weapon->allowToAttack);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_EQ(bat.StatesPlayed("Bat_Swing", 2), 2);
}

TEST_F(BatWeaponTest, HitWithoutTargetOrWithADestroyedOneDoesNothing) {
    Swing(TargetData{});
    EXPECT_TRUE(dummy->hits.empty());
    Seconds(2.0f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    events->BateoStart();
    world.DestroyImmediate(enemy);
    events->BateoHit();  // the target went while the bat was in the air
    events->BateoFinish();
    EXPECT_TRUE(bat.weapon->allowToAttack);
}

TEST_F(BatWeaponTest, HitPlaysTheSwingSoundAndSpendsNoBullets) {
    bat.data->currentBullets = 7;
    Swing(TargetOf(enemy));
    EXPECT_EQ(bat.audio->played.size(), 1u);
    EXPECT_EQ(bat.data->currentBullets, 7);
}

TEST_F(BatWeaponTest, TargetOfTheLatestRequestIsTheOneHit) {
    GameObject* other = sweeptest::MakeTarget(world, "other", {1, 0, 1});
    bat.weapon->FireWeapon2(TargetOf(enemy));
    events->BateoStart();
    bat.weapon->FireWeapon2(TargetOf(other));  // refused (swinging), but remembered
    events->BateoHit();
    events->BateoFinish();
    EXPECT_TRUE(dummy->hits.empty());
    EXPECT_EQ(other->GetComponent<Dummy>()->hits.size(), 1u);
}

#endif
