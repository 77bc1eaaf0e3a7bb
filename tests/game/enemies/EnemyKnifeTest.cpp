/*
 * Tests the melee enemy: which blows land, how strikes follow its animation, and what death, a
 * chase or a dead player does to a strike. MakeKnife builds the fighter with its real controller
 * and lets each test adjust range, timing, damage and the chance to fail. Some tests call the blow
 * events directly to judge distance and luck alone; others step the world and let the clips raise
 * those events. Results are read from the hits the test player records, the isAttacking flag and
 * the animator's state.
 */
#include "tests/game/enemies/EnemyTestRig.h"

#include "engine/animation/Animator.h"
#include "engine/math/Vec3.h"
#include "game/enemies/EnemyKnife.h"

using namespace engine;
using Enemies::EnemyKnife;
using EnemiesTest::ContentController;
using EnemiesTest::EnemyRig;

namespace {

class EnemyKnifeTest : public EnemyRig {
protected:
    // A melee fighter with the knife body's controller on its root, as the template has it.
    EnemyKnife* MakeKnife(const Vector3& at, float life, const std::function<void(EnemyKnife&)>& configure = {}) {
        return MakeEnemy<EnemyKnife>(at, life, [&](EnemyKnife& knife) {
            auto* animator = knife.gameObject().AddComponent<Animator>();
            animator->SetController(ContentController("Knife"));
            knife.animator = animator;
            // Applied after the animator is in place, so a test's own settings win over the
            // defaults.
            if (configure) configure(knife);
        });
    }
};

}  // namespace

TEST_F(EnemyKnifeTest, ABlowMissesAPlayerMoreThanOneBeyondItsRange) {
    MakePlayer(Vector3(0, 0, 30));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.attackRange = 1.5f;
        k.probabilityToFail = -1;  // every roll would hit
    });
    world.StepFrames(2);
    struct Case {
        float distance;
        bool lands;
    };
    // The limit is attackRange plus one, 1.5 + 1 = 2.5, and it is inclusive: 2.5 lands and 2.56
    // misses.
    const Case cases[] = {{2.45f, true}, {2.5f, true}, {2.56f, false}, {6.0f, false}};
    for (const Case& c : cases) {
        for (bool kick : {true, false}) {
            SCOPED_TRACE(testing::Message() << "distance " << c.distance << (kick ? " kick" : " bat"));
            // The world isn't stepped inside the loops, so the fighter can't walk and change the
            // distance under test.
            MovePlayer(knife->transform().position() + Vector3(0, 0.7f, c.distance));
            // Hits pile up over all the cases, so each blow is judged by the difference.
            size_t before = testPlayer()->hits.size();
            // Set by hand because no clip has started this strike; the event has to clear it on a
            // hit and on a miss.
            knife->isAttacking = true;
            if (kick) knife->AttackKick();
            else knife->AttackBat();
            EXPECT_FALSE(knife->isAttacking) << "the event ends the strike either way";
            EXPECT_EQ(testPlayer()->hits.size() - before, c.lands ? 1u : 0u);
        }
    }
}

TEST_F(EnemyKnifeTest, NoBlowLandsWhenEveryRollFails) {
    MakePlayer(Vector3(0, 0, 1));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) { k.probabilityToFail = 100; });
    world.StepFrames(2);
    // A blow reaches one beyond the range, so at distance 1 only the roll can stop it. Fifty blows
    // make a stray success likely to show.
    for (int i = 0; i < 50; ++i) knife->AttackKick();
    EXPECT_TRUE(testPlayer()->hits.empty());
}

TEST_F(EnemyKnifeTest, StrikesThroughItsAnimationEventsOneAtATime) {
    MakePlayer(Vector3(0, 0, 1.2f));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.attackRange = 1.5f;
        k.attackTime = 0.2f;
        k.attackDamage = 2;
        k.probabilityToFail = -1;
    });
    Animator* body = knife->animator.Get();
    int strikesStarted = 0;
    bool wasAttacking = false;
    for (int frame = 0; frame < 180; ++frame) {
        world.Step(kFrame);
        // Counts only the change from idle to attacking, so a strike that lasts many frames counts
        // once.
        if (knife->isAttacking && !wasAttacking) ++strikesStarted;
        wasAttacking = knife->isAttacking;
        std::string state = body->GetCurrentStateInfo(0).name;
        if (knife->isAttacking && frame > 0) {
            // While the flag is set the body must be in an attack state, so flag and animation
            // can't drift apart.
            EXPECT_TRUE(state == "Attack1" || state == "Attack2") << state;
        }
    }
    // The next strike is asked for 0.2 s after a blow, but the clip (0.8 or 1.0 s) must end
    // first: 3 s hold 3 or 4 blows, one per strike.
    EXPECT_GE(testPlayer()->hits.size(), 3u);
    EXPECT_LE(testPlayer()->hits.size(), 4u);
    // More hits than strikes would mean that one strike had hurt the player twice.
    EXPECT_LE(static_cast<int>(testPlayer()->hits.size()), strikesStarted);
    EXPECT_EQ(testPlayer()->hits[0].causer, &knife->gameObject());
    EXPECT_FLOAT_EQ(testPlayer()->hits[0].damage, 2);
}

TEST_F(EnemyKnifeTest, DiesIntoItsDeathStateEvenMidStrike) {
    MakePlayer(Vector3(0, 0, 1.2f));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 10, [](EnemyKnife& k) {
        k.attackTime = 0.05f;
        k.probabilityToFail = 100;
    });
    ASSERT_TRUE(RunUntil([&] { return knife->isAttacking; }, 2));
    world.StepFrames(2);
    // Exactly the life it was given, so reaching zero must already kill.
    knife->TakeDamage(10, nullptr);
    world.StepFrames(2);
    EXPECT_EQ(knife->animator->GetCurrentStateInfo(0).name, "Death");
    // A strike trigger still set at the time of death would have a full second to pull the body
    // out of its death state.
    world.RunFor(1);
    EXPECT_EQ(knife->animator->GetCurrentStateInfo(0).name, "Death") << "no strike trigger left pending";
}

TEST_F(EnemyKnifeTest, ChasingClearsAStrikeUnderWay) {
    MakePlayer(Vector3(0, 0, 1.2f));
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.attackTime = 0.05f;
        k.attackDetectionRange = 6;
        k.probabilityToFail = 100;
    });
    ASSERT_TRUE(RunUntil([&] { return knife->isAttacking; }, 2));
    // At 4 the player is out of striking reach but inside the attackDetectionRange of 6, so the
    // fighter has to follow rather than lose its target.
    MovePlayer(knife->transform().position() + Vector3(0, 0, 4));
    world.StepFrames(1);
    EXPECT_FALSE(knife->isAttacking);
    EXPECT_TRUE(knife->isPursuing());
}

TEST_F(EnemyKnifeTest, APlayerKilledByABlowEndsThePursuitButKeepsTheTarget) {
    // Life 9 against a damage of 9: the first blow kills.
    GameObject* player = MakePlayer(Vector3(0, 0, 1.2f), 9);
    EnemyKnife* knife = MakeKnife(Vector3(0, 0, 0), 100, [](EnemyKnife& k) {
        k.attackTime = 0.1f;
        k.attackDamage = 9;
        k.probabilityToFail = -1;
    });
    ASSERT_TRUE(RunUntil([&] { return !testPlayer()->hits.empty(); }, 3));
    // With an attackTime of 0.1 s, three more seconds would bring further hits if the fighter went
    // on striking a dead player.
    world.RunFor(3);
    EXPECT_EQ(testPlayer()->hits.size(), 1u);
    EXPECT_FALSE(knife->isPursuing());
    EXPECT_EQ(knife->currentTargetTransform(), &player->transform());
    knife->TakeDamage(1, Ref<GameObject>(player));
    EXPECT_FALSE(knife->isPursuing()) << "with a target still set, damage starts no new pursuit";
}
