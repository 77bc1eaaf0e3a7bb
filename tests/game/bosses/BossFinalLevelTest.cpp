/*
 * Tests the boss that fires warheads from a bazooka: how it aims, how often it shoots, and what a
 * heal or its death does to a shot or pursuit. MakeCoronel builds the warhead template, the bar
 * and the boss; each test makes the player first, so the boss can find it in the scene. A shot is
 * one chain: isAttacking goes up, an animation event calls ThrowBazooka_CalledFromAnimation, and
 * an end event lets the boss move again. The aim test calls that method directly to leave out the
 * animation.
 */
#include "game/bosses/BossFinalLevel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bosses/Warhead.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossFinalLevel;
using DefaultNamespace::Warhead;

namespace {
class BossFinalLevelTest : public BossRig {
protected:
    GameObject* warheadPrototype = nullptr;
    RocketWeapon* rocket = nullptr;

    BossFinalLevel* MakeCoronel() {
        GameObject* prototypes = world.CreateGameObject("Prototipos");
        prototypes->SetActive(false);
        warheadPrototype = world.CreateGameObject("Warhead", prototypes);
        warheadPrototype->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* sphere = warheadPrototype->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.25f);
        warheadPrototype->AddComponent<Warhead>();
        MakeBossBar();
        return MakeBoss<BossFinalLevel>(Vector3(0, 0, 0), 850, "Boss_Coronel", [&](BossFinalLevel& b) {
            GameObject* pivot = world.CreateGameObject("BazookaPivot", &b.gameObject());
            pivot->transform().SetLocalPosition(Vector3(0.4f, 1.6f, 0.9f));
            b.bazookaPivot = &pivot->transform();
            b.bazookaWeapon = TemplateRef(warheadPrototype);
            GameObject* cohete = world.CreateGameObject("Cohete", &b.gameObject());
            rocket = cohete->AddComponent<RocketWeapon>();
            b.rocketWeapon = rocket;
            b.attackRange = 11;
            b.attackDetectionRange = 12;
            b.attackTime = 1.6f;
            b.attackDamage = 16;
            b.radiusOfImpact = 3.5f;
            b.enemySpeed = 2.8f;
        });
    }
    // Finds fired warheads by clone name among the scene's roots. The template is named "Warhead"
    // and sits under a parent, so it is not counted.
    std::vector<GameObject*> Warheads() const {
        std::vector<GameObject*> out;
        for (GameObject* root : world.roots())
            if (root->name() == "Warhead(Clone)" && !root->isDestroying()) out.push_back(root);
        return out;
    }
};
}  // namespace

TEST_F(BossFinalLevelTest, WithoutAnAuthoredPlayerItAimsAtTheScenePlayer) {
    MakePlayer(Vector3(0, 0, 8));
    BossFinalLevel* boss = MakeCoronel();
    world.StepFrames(1);
    boss->ThrowBazooka_CalledFromAnimation();
    std::vector<GameObject*> warheads = Warheads();
    ASSERT_EQ(warheads.size(), 1u);
    // The direction runs from the boss's own position, not from the pivot at (0.4, 1.6, 0.9), to
    // (0, -1, 8); normalized, it can be compared with the flight direction through a dot product
    // near 1.
    Vector3 aim = Vec3::Normalized(Vector3(0, -1, 8) - boss->transform().position());
    Vector3 flight = Vec3::Normalized(warheads[0]->GetComponent<Rigidbody>()->velocity());
    EXPECT_GT(glm::dot(aim, flight), 0.9999f) << "one unit below the player's origin";
    EXPECT_NEAR(glm::length(warheads[0]->GetComponent<Rigidbody>()->velocity()), 10, 1e-3);
    EXPECT_TRUE(boss->isThrowingGrenades);
}

TEST_F(BossFinalLevelTest, ItFiresEveryAttackTimeAndStandsWhileTheShotPlays) {
    MakePlayer(Vector3(0, 0, 8));
    BossFinalLevel* boss = MakeCoronel();
    boss->detectionTrigger->ChangeRange(60);  // the arena's reach: stepping away does not end the fight
    ASSERT_TRUE(RunUntil([&] { return boss->isAttacking; }, 3));
    EXPECT_TRUE(boss->anim->GetCurrentStateInfo(0).IsName("Shoot"));
    // At 25 the player is beyond the attack range of 11 but within the widened detection of 60, so
    // the boss has a reason to chase and only the running shot holds it back.
    MovePlayer(Vector3(0, 0, 25));  // out of range mid-shot
    Vector3 stood = boss->transform().position();
    ASSERT_TRUE(RunUntil([&] { return !Warheads().empty(); }, 1));
    EXPECT_LT(Vec3::Distance(boss->transform().position(), stood), 0.05f) << "no chase during the shot";
    ASSERT_TRUE(RunUntil([&] { return !boss->isAttacking; }, 2));
    world.RunFor(1, kFrame);
    EXPECT_GT(Vec3::Distance(boss->transform().position(), stood), 0.5f) << "after the shot's end it chases";
}

TEST_F(BossFinalLevelTest, AHealEndsTheShotAndHidesTheRocketUntilItStops) {
    MakePlayer(Vector3(0, 0, 8));
    BossFinalLevel* boss = MakeCoronel();
    boss->takenDamageToHeal = 50;
    ASSERT_TRUE(RunUntil([&] { return boss->isAttacking; }, 3));
    // 60 passes the share of 50, so the heal starts mid-shot. isAttacking has to be cleared here,
    // because the end event of a cut-off animation can't be relied on to do it.
    boss->TakeDamage(60, nullptr);
    EXPECT_FALSE(boss->isAttacking) << "a heal interrupts the shot before its end event";
    EXPECT_FALSE(rocket->gameObject().activeSelf());
    boss->StopHeal();
    EXPECT_TRUE(rocket->gameObject().activeSelf());
    EXPECT_TRUE(RunUntil([&] { return boss->isAttacking; }, 3)) << "it shoots again";
}

TEST_F(BossFinalLevelTest, ItsDeathAnnouncesItselfAndLeavesTheBodyReadyToRun) {
    MakePlayer(Vector3(0, 0, 8));
    BossFinalLevel* boss = MakeCoronel();
    // A Ref can be asked later whether the object is gone, which a plain pointer can't.
    Ref<GameObject> body(&boss->gameObject());
    int deaths = 0;
    boss->OnDeath.Add("count", [&](Enemies::Enemy&) { ++deaths; });
    ASSERT_TRUE(RunUntil([&] { return boss->isPursuing(); }, 1));
    boss->TakeDamage(850, nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(boss->anim->GetCurrentStateInfo(0).IsName("Run_End"));
    EXPECT_FALSE(boss->isPursuing());
    EXPECT_FLOAT_EQ(boss->navigationAgent()->stoppingDistance, 0);
    EXPECT_FALSE(boss->navigationAgent()->autoBraking);
    EXPECT_FALSE(boss->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(bar->container->activeSelf());
    // 8 s is longer than the five or so after which BossLevel1's body is removed, so a body still
    // there shows that this death doesn't remove it.
    world.RunFor(8, kFrame);
    EXPECT_FALSE(body.IsNull()) << "no sinking, no removal";
}
