/*
 * Exercises the behaviour that enemies share: whom they pursue after a hit, when they flee, how
 * they die and what they drop. The tests place a player, create an enemy with a configure
 * callback, step the world so that it starts up, then call TakeDamage or move the player and read
 * the state back. Most players stand far outside the detection volume, so that a pursuit can be
 * put down to the hit alone. Enemies that may be removed while the world runs are watched through
 * a Ref, which turns false once its object is gone.
 */
#include "tests/game/enemies/EnemyTestRig.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/enemies/EnemyKnife.h"
#include "game/enemies/EnemyWeapon.h"

using namespace engine;
using Enemies::EnemyKnife;
using EnemiesTest::EnemyRig;

namespace {

// Base behaviour of every enemy, shown on the melee fighter (it has no sphere widening of its own).
class EnemyTest : public EnemyRig {
protected:
    EnemyKnife* MakeKnife(const Vector3& at, float life, const std::function<void(EnemyKnife&)>& configure = {}) {
        return MakeEnemy<EnemyKnife>(at, life, configure);
    }
    // A won flee roll with nowhere to run: the enemy fights on and stays in the level.
    void ExpectNoFlight() {
        MakePlayer(Vector3(0, 0, 25));
        EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 30, [](EnemyKnife& k) {
            k.runWhenLifeUnder = 25;
            k.probabilityToRun = 100;
        });
        world.StepFrames(2);
        Ref<GameObject> enemy(&knife->gameObject());
        knife->TakeDamage(10, nullptr);
        EXPECT_FALSE(knife->isFleeing());
        // Longer than the 10 seconds after which a fleeing enemy is removed, so one that had
        // secretly begun a flight would be gone by now.
        world.RunFor(11);
        ASSERT_TRUE(enemy) << "it stays in the fight";
        EXPECT_FALSE(knife->isDying());
        world.StepFrames(3);
        // Placed relative to the enemy, wherever it stands, and 2 units away to be inside the
        // detection volume.
        MovePlayer(knife->transform().position() + Vector3(0, 0, 2));
        world.StepFrames(3);
        EXPECT_TRUE(knife->isPursuing()) << "it still answers its detection volume";
    }
    // The generator's state after `draws` more draws from `from`.
    static Random::State After(const Random::State& from, int draws) {
        Random::State keep = Random::GetState();
        Random::SetState(from);
        for (int i = 0; i < draws; ++i) Random::NextBits();
        Random::State out = Random::GetState();
        Random::SetState(keep);
        return out;
    }
};

}  // namespace

// A hit starts a forced pursuit that ignores the detection volume until the enemy has once come
// within attack range. From then on, leaving the volume ends the pursuit as usual.
TEST_F(EnemyTest, HurtFromOutsideItsVolumePursuesTheCauserUntilItFirstReachesAttackRange) {
    GameObject* player = MakePlayer(Vector3(0, 0, 12));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.attackRange = 1.5f;
        k.enemySpeed = 2;
        k.probabilityToFail = 100;
    });
    world.StepFrames(2);
    ASSERT_FALSE(knife->isPursuing()) << "the player stands 12 m away, outside the 3 m volume";

    knife->TakeDamage(5, Ref<GameObject>(player));
    EXPECT_TRUE(knife->isPursuing());
    EXPECT_TRUE(knife->isForcedToFollow());
    EXPECT_EQ(knife->currentTargetTransform(), &player->transform());

    // The player steps into the volume and out again before the enemy is near: the pursuit goes on.
    world.StepFrames(30);
    Vector3 at = knife->transform().position();
    // 2.5 is inside the 3 m volume but beyond the attack range of 1.5, so the volume sees the
    // player enter and leave while the pursuit stays forced.
    MovePlayer(at + Vector3(0, 0, 2.5f));
    world.StepFrames(3);
    MovePlayer(Vector3(0, 0, 12));
    world.StepFrames(3);
    EXPECT_TRUE(knife->isPursuing()) << "leaving the volume does not end a pursuit started by damage";
    EXPECT_TRUE(knife->isForcedToFollow());

    ASSERT_TRUE(RunUntil([&] { return !knife->isForcedToFollow(); }, 10)) << "it walks up to the causer";
    EXPECT_LE(Vec3::HorizontalDistance(knife->transform().position(), player->transform().position()), 1.5f + 0.31f);

    // Once it has been within range, leaving the volume ends the pursuit.
    MovePlayer(Vector3(0, 0, 28));
    world.StepFrames(3);
    EXPECT_FALSE(knife->isPursuing());
    EXPECT_EQ(knife->currentTargetTransform(), nullptr);
}

// The counterpart of the weapon test further down: a child of the player is a valid target for an
// idle enemy, but here a target is already set, so the hit neither replaces it nor forces the
// pursuit.
TEST_F(EnemyTest, DamageWhileItHasATargetKeepsTheTarget) {
    GameObject* player = MakePlayer(Vector3(0, 0, 2));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) { k.probabilityToFail = 100; });
    world.StepFrames(3);
    ASSERT_EQ(knife->currentTargetTransform(), &player->transform()) << "the player walked into the volume";
    GameObject* other = world.CreateGameObject("Other", player);
    knife->TakeDamage(5, Ref<GameObject>(other));
    EXPECT_EQ(knife->currentTargetTransform(), &player->transform());
    EXPECT_FALSE(knife->isForcedToFollow());
}

TEST_F(EnemyTest, AHitWithNoCauserOrADestroyedOneHurtsWithoutAPursuit) {
    MakePlayer(Vector3(0, 0, 20));
    EnemyKnife* noCauser = MakeKnife(Vector3(-5, 0, 0), 100);
    EnemyKnife* goneCauser = MakeKnife(Vector3(5, 0, 0), 100);
    world.StepFrames(2);
    GameObject* bullet = world.CreateGameObject("Bala");
    // The Ref has to be taken while the bullet still exists; after the destruction it stands for a
    // causer that is gone by the time the hit arrives.
    Ref<GameObject> gone(bullet);
    world.DestroyImmediate(bullet);

    noCauser->TakeDamage(30, nullptr);
    goneCauser->TakeDamage(30, gone);
    for (EnemyKnife* knife : {noCauser, goneCauser}) {
        EXPECT_FLOAT_EQ(knife->healthComponent()->life, 70) << "the hit counts";
        EXPECT_FALSE(knife->isPursuing());
        EXPECT_FALSE(knife->isForcedToFollow());
        EXPECT_EQ(knife->currentTargetTransform(), nullptr);
    }
    // Checked again after some frames, in case a pursuit starts in an update rather than inside
    // TakeDamage.
    world.StepFrames(10);
    EXPECT_FALSE(noCauser->isPursuing());
    EXPECT_FALSE(goneCauser->isPursuing());
}

// The gun is a child of the player and the mine a root object of its own. Both enemies stand
// equally far from the player, over 20 units, so neither detects it and the causer alone decides
// the target.
TEST_F(EnemyTest, AHitFromAMinePursuesThePlayerAndAHitFromAPlayersWeaponPursuesTheWeapon) {
    GameObject* player = MakePlayer(Vector3(0, 0, 20));
    GameObject* gun = world.CreateGameObject("Pistola", player);
    GameObject* mine = world.CreateGameObject("Mine");
    mine->transform().SetPosition(Vector3(5, 0, 5));
    EnemyKnife* byMine = MakeKnife(Vector3(-6, 0, 0), 100);
    EnemyKnife* byGun = MakeKnife(Vector3(6, 0, 0), 100);
    world.StepFrames(2);

    byMine->TakeDamage(10, Ref<GameObject>(mine));
    byGun->TakeDamage(10, Ref<GameObject>(gun));
    EXPECT_EQ(byMine->currentTargetTransform(), &player->transform()) << "a mine is nobody to chase";
    EXPECT_EQ(byGun->currentTargetTransform(), &gun->transform()) << "the weapon in the player's hand is";
    EXPECT_TRUE(byMine->isForcedToFollow());
}

// The player outlives the gun, so the test also shows that the pursuit does not pass from the
// destroyed weapon to its holder. The target must read as null, not as a pointer to the destroyed
// transform.
TEST_F(EnemyTest, APursuedObjectThatIsDestroyedEndsThePursuit) {
    GameObject* player = MakePlayer(Vector3(0, 0, 20));
    GameObject* gun = world.CreateGameObject("Pistola", player);
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100);
    world.StepFrames(2);
    knife->TakeDamage(10, Ref<GameObject>(gun));
    ASSERT_EQ(knife->currentTargetTransform(), &gun->transform());
    world.StepFrames(5);
    world.DestroyImmediate(gun);
    world.StepFrames(2);
    EXPECT_FALSE(knife->isPursuing());
    EXPECT_EQ(knife->currentTargetTransform(), nullptr);
    knife->TakeDamage(10, Ref<GameObject>(player));
    EXPECT_EQ(knife->currentTargetTransform(), &player->transform()) << "the next hit starts a new pursuit";
}

// The object gets an agent but no health. The enemy must have added one by the end of the creation
// batch, before any frame runs, and it must be the same component that GetComponent finds.
TEST_F(EnemyTest, AnEnemyMadeWithoutHealthGetsOne) {
    MakePlayer(Vector3(0, 0, 20));
    world.BeginCreationBatch();
    GameObject* bare = world.CreateGameObject("Bare");
    bare->AddComponent<NavMeshAgent>();
    EnemyKnife* knife = bare->AddComponent<EnemyKnife>();
    world.EndCreationBatch();
    ASSERT_NE(knife->healthComponent(), nullptr);
    EXPECT_EQ(bare->GetComponent<DefaultNamespace::Health>(), knife->healthComponent());
    world.StepFrames(2);
    // Far more than any starting life needs here, so the hit kills whatever value the added health
    // begins with.
    knife->TakeDamage(500, nullptr);
    EXPECT_TRUE(knife->isDying()) << "its death sequence is wired to that health";
}

// Counts draws from the random generator instead of watching for a flight, because a lost roll
// leaves no other trace. This holds only while TakeDamage draws no random number for anything
// else.
TEST_F(EnemyTest, TheFleeRollIsMadeOnceTheFirstTimeLifeDropsUnderTheThreshold) {
    GameObject* player = MakePlayer(Vector3(0, 0, 25));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.runWhenLifeUnder = 50;
        k.probabilityToRun = -1;  // every roll fails, so the enemy stays and can be hit again
    });
    world.StepFrames(2);
    struct Hit {
        float damage;
        int draws;
        const char* why;
    };
    // Damage adds up over the rows, from 100 to 60, 40, 30 and 5. The last value stays above zero,
    // since a lethal hit would test something else.
    const Hit hits[] = {
        {40, 0, "life 60 is not under 50"},
        {20, 1, "life 40 is under 50: the one roll"},
        {10, 0, "life 30: already rolled"},
        {25, 0, "life 5: already rolled"},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.why);
        // Taken anew for each hit, so the expected draws are counted from that hit and not from
        // the start.
        Random::State before = Random::GetState();
        knife->TakeDamage(h.damage, Ref<GameObject>(player));
        EXPECT_EQ(Random::GetState(), After(before, h.draws));
        EXPECT_FALSE(knife->isFleeing());
    }
}

// Life falls from 30 to 20, under 25, and the roll cannot be lost. Unlike in ExpectNoFlight, the
// service offers a point to run to.
TEST_F(EnemyTest, AWonFleeRollWalksToTheEscapePointAndLeavesTenSecondsLaterWithoutDying) {
    GameObject* player = MakePlayer(Vector3(0, 0, 25));
    MakeFleeService({Vector3(-20, 0, -20)});
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 30, [](EnemyKnife& k) {
        k.runWhenLifeUnder = 25;
        k.probabilityToRun = 100;
        k.enemySpeed = 2;
    });
    int deaths = 0;
    knife->OnDeath.Add("count", [&](Enemies::Enemy&) { ++deaths; });
    world.StepFrames(2);
    Ref<GameObject> enemy(&knife->gameObject());
    Vector3 start = knife->transform().position();

    knife->TakeDamage(10, Ref<GameObject>(player));
    ASSERT_TRUE(knife->isFleeing());
    // The two runs bracket the removal: present at 9.5 s, gone at 10.1 s. The position is read
    // through the Ref in between, as the knife pointer is of no use once the enemy is removed.
    world.RunFor(9.5);
    ASSERT_TRUE(enemy) << "still running at 9.5 s";
    EXPECT_GT(Vec3::Distance(enemy->transform().position(), start), 3.0f);
    world.RunFor(0.6);
    EXPECT_FALSE(enemy) << "removed 10 s after the flight began";
    EXPECT_EQ(deaths, 0) << "a flight is no death";
}

// The world holds no escape service at all here; the next test covers one that exists but has an
// empty list of points.
TEST_F(EnemyTest, NoFlightWithoutAnEscapeService) { ExpectNoFlight(); }

TEST_F(EnemyTest, NoFlightWhenTheEscapeServiceHasNoPoint) {
    MakeFleeService({});
    ExpectNoFlight();
}

// All other conditions for a flight are met: zero life is under the threshold of 10, the roll is
// certain and an escape point exists. Only the fact that the hit kills stands in the way.
TEST_F(EnemyTest, ALethalHitNeverStartsAFlight) {
    GameObject* player = MakePlayer(Vector3(0, 0, 25));
    MakeFleeService({Vector3(-20, 0, -20)});
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 8, [](EnemyKnife& k) {
        k.runWhenLifeUnder = 10;
        k.probabilityToRun = 100;
    });
    world.StepFrames(2);
    knife->TakeDamage(8, Ref<GameObject>(player));
    EXPECT_TRUE(knife->healthComponent()->IsDead());
    EXPECT_FALSE(knife->isFleeing());
    EXPECT_TRUE(knife->isDying());
}

TEST_F(EnemyTest, DeathRaisesOnDeathOnceAndRemovesTheEnemyAboutFiveSecondsLater) {
    GameObject* player = MakePlayer(Vector3(0, 0, 25));
    // A drop chance of zero keeps pickups out of this test.
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 20, [](EnemyKnife& k) { k.percentageToDropAPickUp = 0; });
    int deaths = 0;
    Enemies::Enemy* reported = nullptr;
    knife->OnDeath.Add("count", [&](Enemies::Enemy& e) {
        ++deaths;
        reported = &e;
    });
    world.StepFrames(2);
    Ref<GameObject> enemy(&knife->gameObject());
    knife->TakeDamage(20, Ref<GameObject>(player));
    // The second hit lands on an enemy that is already dying and must not raise OnDeath again.
    knife->TakeDamage(20, Ref<GameObject>(player));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(reported, knife);
    EXPECT_EQ(enemy->layer(), 0) << "dead enemies go to the \"Default\" layer";
    EXPECT_FALSE(enemy->GetComponent<Collider>()->enabled()) << "its solid collider is off";

    // Read right after death, before any sinking, as the height to measure from.
    float y0 = enemy->transform().position().y;
    // The steps add up from the moment of death: at 3.5 s the agent is off, at 4.7 s the body is
    // still there but one metre lower, and at 5.7 s it is gone.
    world.RunFor(3.5);
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->GetComponent<NavMeshAgent>()->enabled());
    world.RunFor(1.2);
    ASSERT_TRUE(enemy);
    EXPECT_NEAR(enemy->transform().position().y, y0 - 1.0f, 0.05f) << "it sank one metre in about a second";
    world.RunFor(1.0);
    EXPECT_FALSE(enemy) << "gone about 5 s after death";
    EXPECT_EQ(deaths, 1);
}

// Death comes while the enemy is selected, so it has to switch off an outline that is on. The
// later OnSelect shows that selection cannot bring it back.
TEST_F(EnemyTest, TheHighlightFollowsSelectionOnlyWhileAlive) {
    MakePlayer(Vector3(0, 0, 25));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 10);
    world.StepFrames(2);
    Outline* outline = knife->GetComponent<Outline>();
    knife->OnSelect();
    EXPECT_TRUE(outline->enabled());
    knife->OnUnSelect();
    EXPECT_FALSE(outline->enabled());
    knife->OnSelect();
    knife->TakeDamage(10, nullptr);
    EXPECT_FALSE(outline->enabled()) << "death turns the highlight off";
    knife->OnSelect();
    EXPECT_FALSE(outline->enabled()) << "a dead enemy is never highlighted again";
}

TEST_F(EnemyTest, AnAttackTimeOfZeroIsReportedAndTheEnemyStaysPut) {
    MakePlayer(Vector3(0, 0, 2));
    // Capturing starts before the enemy is made, because the message is logged while it loads.
    LogCapture log;
    // The player is 2 units away, near enough to be detected, and the chance to fail is below
    // zero, so the empty hit list means that no attack was made rather than that one missed.
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.attackTime = 0;
        k.probabilityToFail = -1;
    });
    EXPECT_TRUE(log.Contains("attackTime")) << "the load names the field";
    Vector3 start = knife->transform().position();
    world.RunFor(2);
    // Tries the other way into a pursuit: a hit by a living causer must not wake this enemy
    // either.
    knife->TakeDamage(5, Ref<GameObject>(&testPlayer()->gameObject()));
    world.RunFor(1);
    EXPECT_FALSE(knife->isPursuing());
    EXPECT_TRUE(testPlayer()->hits.empty());
    EXPECT_LT(Vec3::Distance(knife->transform().position(), start), 0.05f);
}

// The configured values reach the other components during the first frame. The agent's stopping
// distance comes from the attack range, so the enemy halts where it can strike.
TEST_F(EnemyTest, TheFirstFrameTintsTheRendererAndSetsTheAgent) {
    MakePlayer(Vector3(0, 0, 25));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 10, [](EnemyKnife& k) {
        k.enemyColor = Color{1, 0, 0, 1};
        k.enemySpeed = 2.5f;
        k.attackRange = 4;
    });
    world.StepFrames(1);
    EXPECT_EQ(knife->GetComponent<MeshRenderer>()->material().color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(knife->navigationAgent()->speed, 2.5f);
    EXPECT_FLOAT_EQ(knife->navigationAgent()->stoppingDistance, 4);
}

TEST_F(EnemyTest, SetPositionWarpsTheAgent) {
    MakePlayer(Vector3(0, 0, 25));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 10);
    world.StepFrames(1);
    // Asks for a height of 3 over ground at 0. The result is read without stepping a frame, so the
    // move must take effect at once and settle on the ground.
    knife->SetPosition(Vector3(8, 3, -4));
    EXPECT_NEAR(knife->transform().position().x, 8, 0.05f);
    EXPECT_NEAR(knife->transform().position().y, 0, 0.05f) << "placed on the ground";
    EXPECT_NEAR(knife->transform().position().z, -4, 0.05f);
}

namespace {

// Enemies whose drop collection holds one pickup, a prototype parked under an inactive root.
class EnemyDropTest : public EnemyRig {
protected:
    // One collection shared by the enemies of a test; it is filled in SetUp, before any of them is
    // created.
    std::shared_ptr<DefaultNamespace::ObjectCollectionAsset> drops = std::make_shared<DefaultNamespace::ObjectCollectionAsset>();
    void SetUp() override {
        EnemyRig::SetUp();
        GameObject* prototypes = world.CreateGameObject("Prototipos");
        prototypes->SetActive(false);
        drops->objectsData.push_back(TemplateRef(world.CreateGameObject("Municion", prototypes)));
        MakePlayer(Vector3(0, 0, 28));
    }
    // Looks only at root objects with the clone's name. The prototype is a child and lacks the
    // "(Clone)" suffix, so it is not counted.
    std::vector<GameObject*> Dropped() const {
        std::vector<GameObject*> out;
        for (GameObject* root : world.roots())
            if (root->name() == "Municion(Clone)") out.push_back(root);
        return out;
    }
    // Life and damage are both 10, so a single hit kills. One frame runs first to let the enemy
    // start up, and none afterwards, so callers see the drop as the death left it.
    template <class T>
    void Kill(const Vector3& at, float percentage, bool withCollection = true) {
        T* enemy = MakeEnemy<T>(at, 10, [&](T& e) {
            e.percentageToDropAPickUp = percentage;
            if (withCollection) e.pickupsCollection = drops;
        });
        world.StepFrames(1);
        enemy->TakeDamage(10, nullptr);
    }
};

}  // namespace

// Each row of ten runs from x = -9 to x = 9 in steps of 2. The first row must leave nothing
// behind, so the ten found at the end belong to the second.
TEST_F(EnemyDropTest, NoneAtZeroPercentAndOneOnEveryDeathAtAHundred) {
    for (int i = 0; i < 10; ++i) Kill<EnemyKnife>(Vector3(-9 + 2.0f * i, 0, -5), 0);
    EXPECT_TRUE(Dropped().empty());
    for (int i = 0; i < 10; ++i) Kill<EnemyKnife>(Vector3(-9 + 2.0f * i, 0, 5), 100);
    EXPECT_EQ(Dropped().size(), 10u);
}

// The chance is 100, so the missing collection is the only reason for an empty result; the death
// itself must cope with having none.
TEST_F(EnemyDropTest, WithoutACollectionADeathDropsNothing) {
    Kill<EnemyKnife>(Vector3(0, 0, 0), 100, false);
    EXPECT_TRUE(Dropped().empty());
}

TEST_F(EnemyDropTest, AGunmansDropLandsPointSixLowerThanAnyOther) {
    Kill<EnemyKnife>(Vector3(-4, 0, 0), 100);
    Kill<Enemies::EnemyWeapon>(Vector3(4, 0, 0), 100);
    std::vector<GameObject*> dropped = Dropped();
    ASSERT_EQ(dropped.size(), 2u);
    // The order of the world's roots is not relied on. The knife fighter died at x = -4 and the
    // gunman at x = 4, so the sign of x tells the drops apart.
    GameObject* knifeDrop = dropped[0]->transform().position().x < 0 ? dropped[0] : dropped[1];
    GameObject* gunmanDrop = knifeDrop == dropped[0] ? dropped[1] : dropped[0];
    EXPECT_NEAR(knifeDrop->transform().position().y, 0, 0.02f) << "at the knife fighter's feet";
    // Both enemies were created at height 0, which makes the gunman's offset readable directly as
    // -0.6.
    EXPECT_NEAR(gunmanDrop->transform().position().y, -0.6f, 0.02f);
    EXPECT_NEAR(gunmanDrop->transform().position().x, 4, 0.02f);
}
