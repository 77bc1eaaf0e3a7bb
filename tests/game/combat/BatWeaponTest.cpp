#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "game/GameContent.h"
#include "game/combat/AnimationEvents.h"
#include "game/combat/BatWeapon.h"
#include "game/combat/WeaponTestScene.h"

using namespace engine;
using DefaultNamespace::AnimationEvents;
using DefaultNamespace::BatWeapon;
using DefaultNamespace::TargetData;
using sweeptest::TargetDouble;
using weapontest::Armed;
using weapontest::TargetOf;

namespace {

// Opens the scan's sweep to the test, as an authored weapon would have it.
class ScanningBat : public BatWeapon {
public:
    using BatWeapon::weaponData;
};

// Frames of 1/64 s keep the bat's clocks exact, so a swing "exactly at the limit" really is.
constexpr float kFrame = 1.0f / 64.0f;

// The swings' clips raise BateoStart, BateoHit and BateoFinish by name on the body's relay:
// Bat_Swing at 0.05, 0.3 and 0.62 s, Bat_Special at 0.05, 0.45 and 0.82 s.
struct BatWeaponTest : ::testing::Test {
    World world;
    Armed<BatWeapon> bat{world, 0};
    AnimationEvents* events = bat.body->AddComponent<AnimationEvents>();
    GameObject* enemy = sweeptest::MakeTarget(world, "enemy", {0, 0, 2});
    TargetDouble* dummy = enemy->GetComponent<TargetDouble>();

    void SetUp() override {
        // The bat is authored inactive under the hand and wired before it is first taken out.
        bat.weaponObject->SetActive(false);
        bat.weapon->animator = bat.animator;
        bat.weapon->animationEvents = events;
        bat.weapon->idBateo = "Bat_Swing";
        bat.weapon->idBateoSpecial = "Bat_Special";
        bat.audio->SetClip(AudioClip::Make("swing", 0.3f));
        bat.weaponObject->SetActive(true);
    }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    bool Swinging(const char* state) const { return bat.Playing(state, 2); }
    std::vector<float> Damages() const {
        std::vector<float> d;
        for (auto& h : dummy->hits) d.push_back(h.damage);
        return d;
    }
};

}  // namespace

TEST_F(BatWeaponTest, SecondSwingWithinTheLimitIsSpecial) {
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(Swinging("Bat_Swing"));
    Seconds(1.0f);  // exactly minTimeToAcummSpecial and timeToShootAgain
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(Swinging("Bat_Special"));
    EXPECT_TRUE(bat.weapon->specialBateo);
    Seconds(1.0f);
    EXPECT_EQ(Damages(), (std::vector<float>{15, 25}));
    EXPECT_EQ(dummy->hits[1].causer.Get(), bat.weaponObject);
    EXPECT_FALSE(bat.weapon->specialBateo);  // cleared at the end of the swing
}

TEST_F(BatWeaponTest, LateSwingNeitherCountsNorResetsTheCombo) {
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(1.25f);
    bat.weapon->FireWeapon2(TargetOf(enemy));  // too late to count: still one swing in the combo
    EXPECT_TRUE(Swinging("Bat_Swing"));
    Seconds(1.0f);
    bat.weapon->FireWeapon2(TargetOf(enemy));  // the second counted swing
    EXPECT_TRUE(Swinging("Bat_Special"));
    Seconds(1.0f);
    EXPECT_EQ(Damages(), (std::vector<float>{15, 15, 25}));
}

TEST_F(BatWeaponTest, ComboLengthIsAuthored) {
    bat.weapon->produceSpecialBateoEvery = 3;
    for (int i = 0; i < 6; ++i) {
        bat.weapon->FireWeapon2(TargetOf(enemy));
        Seconds(1.0f);
    }
    EXPECT_EQ(Damages(), (std::vector<float>{15, 15, 25, 15, 15, 25}));
}

TEST_F(BatWeaponTest, SwingsWaitForTheCoolDown) {
    bat.weapon->timeToShootAgain = 0.8f;
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(0.75f);
    ASSERT_TRUE(bat.weapon->allowToAttack);
    bat.weapon->FireWeapon2(TargetOf(enemy));  // 0.05 s of cool-down left
    EXPECT_TRUE(Swinging("Vacio"));
    Seconds(0.0625f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(Swinging("Bat_Special"));  // and within the combo's second
}

TEST_F(BatWeaponTest, CoolDownOnlyRunsWhileTheBatIsInHand) {
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(0.75f);
    bat.weaponObject->SetActive(false);
    Seconds(2.0f);
    bat.weaponObject->SetActive(true);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(Swinging("Vacio"));
    Seconds(0.25f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    // The combo's clock stood still too: 0.75 s before, 0.25 s after, so this swing is the special one.
    EXPECT_TRUE(Swinging("Bat_Special"));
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
        {{0, -5, 3.2f}, false},
        {{2.5f, 0, 2.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << " " << c.position.y << " " << c.position.z);
        dummy->hits.clear();
        enemy->transform().SetPosition(c.position);
        bat.weapon->FireWeapon2(TargetOf(enemy));
        Seconds(2.0f);
        EXPECT_EQ(dummy->hits.size(), c.hit ? 1u : 0u);
    }
}

TEST_F(BatWeaponTest, SwingHoldsAttacksFromItsStartToItsEnd) {
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(bat.weapon->allowToAttack);
    Seconds(0.1f);
    EXPECT_FALSE(bat.weapon->allowToAttack);
    Seconds(0.5f);
    EXPECT_FALSE(bat.weapon->allowToAttack);
    Seconds(0.1f);
    EXPECT_TRUE(bat.weapon->allowToAttack);
}

TEST_F(BatWeaponTest, PuttingTheBatAwayMidSwingClearsTheSpecialAndTakingItOutMakesItReady) {
    bat.weapon->timeToShootAgain = 0.2f;
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(0.75f);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(0.3f);  // the special swing is under way and its cool-down is over
    ASSERT_TRUE(bat.weapon->specialBateo);
    ASSERT_FALSE(bat.weapon->allowToAttack);
    bat.weaponObject->SetActive(false);
    EXPECT_FALSE(bat.weapon->specialBateo);
    Seconds(1.0f);  // the clip plays on and raises its hit, but the bat no longer listens
    EXPECT_EQ(Damages(), std::vector<float>{15});
    EXPECT_FALSE(bat.weapon->allowToAttack);  // left as the cut swing had it
    bat.weaponObject->SetActive(true);
    EXPECT_TRUE(bat.weapon->allowToAttack);
    bat.weapon->FireWeapon2(TargetOf(enemy));
    EXPECT_TRUE(Swinging("Bat_Swing"));
}

TEST_F(BatWeaponTest, HitWithoutTargetOrWithADestroyedOneDoesNothing) {
    bat.weapon->FireWeapon2(TargetData{});
    Seconds(1.0f);
    EXPECT_TRUE(dummy->hits.empty());
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(0.1f);
    world.DestroyImmediate(enemy);  // the target goes while the bat is in the air
    dummy = nullptr;
    Seconds(1.0f);
    EXPECT_TRUE(bat.weapon->allowToAttack);
}

TEST_F(BatWeaponTest, HitPlaysTheSourcesClipAndSpendsNoBullets) {
    auto thump = AudioClip::Make("thump", 0.3f);
    bat.audio->SetClip(thump);
    bat.data->currentBullets = 7;
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(1.0f);
    EXPECT_EQ(bat.Played(thump), 1);
    enemy->transform().SetPosition({0, 0, 5});
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(1.0f);
    EXPECT_EQ(bat.Played(thump), 1);  // a miss is silent
    EXPECT_EQ(bat.data->currentBullets, 7);
}

TEST_F(BatWeaponTest, TargetOfTheLatestRequestIsTheOneHit) {
    GameObject* other = sweeptest::MakeTarget(world, "other", {1, 0, 1});
    bat.weapon->FireWeapon2(TargetOf(enemy));
    Seconds(0.1f);
    bat.weapon->FireWeapon2(TargetOf(other));  // refused (swinging), but remembered
    Seconds(1.0f);
    EXPECT_TRUE(dummy->hits.empty());
    EXPECT_EQ(other->GetComponent<TargetDouble>()->hits.size(), 1u);
}

TEST_F(BatWeaponTest, ScanHighlightsWhatItsSweepFindsAndStoppingItDoesNothing) {
    auto* scanner = bat.weaponObject->AddComponent<ScanningBat>();
    scanner->weaponData.colliderRay = sweeptest::CharacterSweep(bat.character);
    scanner->StartWeapon().Forget();
    Seconds(0.1f);
    EXPECT_EQ(dummy->selects, 1);
    scanner->StopWeapon();
    enemy->transform().SetPosition({0, 0, 40});
    Seconds(0.1f);
    EXPECT_EQ(dummy->unselects, 1);  // the bat's scan runs on
}

TEST(BatWeapon, TemplateCarriesTheAuthoredValuesAndStartsPutAway) {
    gamecontent::GameContent content;
    World world;
    GameObject* o = Instantiate(TemplateRef::FromFile("templates/weapons/Bat.json"), {0, 0, 0}, Rotation::Identity());
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf());
    auto* bat = o->GetComponent<BatWeapon>();
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->weaponType, DefaultNamespace::WeaponType::Bat);
    EXPECT_EQ(bat->idBateo, "Bat_Swing");
    EXPECT_EQ(bat->idBateoSpecial, "Bat_Special");
    EXPECT_EQ(bat->produceSpecialBateoEvery, 2);
    EXPECT_FLOAT_EQ(bat->minTimeToAcummSpecial, 1.0f);
    EXPECT_FLOAT_EQ(bat->timeToShootAgain, 0.8f);
    EXPECT_FLOAT_EQ(bat->bateoDamage, 22);
    EXPECT_FLOAT_EQ(bat->bateoSpecialDamage, 45);
    EXPECT_TRUE(bat->weaponSprite);
    ASSERT_TRUE(bat->audioSource);
    EXPECT_TRUE(bat->audioSource->clip());
    EXPECT_FALSE(bat->playerData);  // the bat spends no bullets
}
