/*
 * Checks how a gunman shoots, chases, flees and picks its model, by stepping the rig's world and
 * reading back recorded hits, animator parameters and the radius of the detection sphere.
 * MakeGunman adds two animated bodies to the rig's standard enemy before it wakes. Tests that
 * depend on the outcome of shots set probabilityToFail to an extreme, which takes chance out of
 * them. Most checks need a few frames first, since detection and attacks advance with the world.
 */
#include "tests/game/enemies/EnemyTestRig.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/math/Vec3.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/EnemyWeaponTypeSelector.h"

using namespace engine;
using Enemies::EnemyWeapon;
using Enemies::EnemyWeaponType;
using Enemies::EnemyWeaponTypeSelector;
using EnemiesTest::ContentController;
using EnemiesTest::EnemyRig;

namespace {

class EnemyWeaponTest : public EnemyRig {
protected:
    // A gunman with both bodies under "Model", as the gunman templates have them.
    EnemyWeapon* MakeGunman(const Vector3& at, float life, const std::function<void(EnemyWeapon&)>& configure = {}) {
        // This lambda runs inside MakeEnemy's batch, after the trigger and audio sources are
        // assigned and before OnValidate. The bodies therefore exist when the gunman wakes, and
        // the caller's own settings, applied last, are in place too.
        return MakeEnemy<EnemyWeapon>(at, life, [&](EnemyWeapon& gunman) {
            GameObject* model = world.CreateGameObject("Model", &gunman.gameObject());
            for (auto [name, type] : {std::pair{"Moreno", EnemyWeaponType::Moreno}, std::pair{"Seco", EnemyWeaponType::Seco}}) {
                GameObject* body = world.CreateGameObject(name, model);
                auto* animator = body->AddComponent<Animator>();
                // The body's name also picks its controller: "Seco" loads "Gunman_Seco".
                animator->SetController(ContentController(std::string("Gunman_") + name));
                auto* selector = body->AddComponent<EnemyWeaponTypeSelector>();
                selector->enemyWeaponType = type;
                selector->thisAnimator = animator;
            }
            if (configure) configure(gunman);
        });
    }
    // The path must exist, as the result is used unchecked. An inactive body is found too, which
    // the model type test needs.
    static Animator& ModelAnimator(EnemyWeapon& gunman, const char* name) {
        return *gunman.transform().Find(std::string("Model/") + name)->gameObject().GetComponent<Animator>();
    }
};

}  // namespace

TEST_F(EnemyWeaponTest, FiresOncePerAttackTimeAlternatingShootAndShoot0) {
    MakePlayer(Vector3(0, 0, 2));
    EnemyWeapon* gunman = MakeGunman(Vector3(0, 0, 0), 100, [](EnemyWeapon& g) {
        g.attackTime = 0.2f;
        g.probabilityToFail = -1;  // every shot hits, so the player's hits count the shots
        g.attackDamage = 1;
    });
    // Moreno is read although no type was set, so this test also relies on it being the default
    // body.
    Animator& body = ModelAnimator(*gunman, "Moreno");
    std::vector<int> shotFrames;
    std::vector<std::string> shotStates;
    // 130 frames are about 2.17 s. Even at 13 frames a shot there is room for ten, so asking for
    // eight leaves time for the gunman to notice the player.
    for (int frame = 0; frame < 130; ++frame) {
        // Comparing the count around a single step pins each shot to its frame, and the state name
        // is read before the animator can move on.
        size_t before = testPlayer()->hits.size();
        world.Step(kFrame);
        if (testPlayer()->hits.size() > before) {
            shotFrames.push_back(frame);
            shotStates.push_back(body.GetCurrentStateInfo(0).name);
        }
    }
    ASSERT_GE(shotFrames.size(), 8u);
    for (size_t i = 1; i < shotFrames.size(); ++i) {
        // 0.2 s at 60 frames a second is 12 steps, but summed float steps can land just short of
        // 0.2 and need a thirteenth.
        int gap = shotFrames[i] - shotFrames[i - 1];
        EXPECT_TRUE(gap == 12 || gap == 13) << "0.2 s is 12 frames, rounded up; gap " << gap;
        // Shots are counted from zero: even ones play "Shoot" and odd ones "Shoot 0". The loop
        // starts at 1 because it needs a previous shot, so shot 0 is checked separately below.
        EXPECT_EQ(shotStates[i], i % 2 == 0 ? "Shoot" : "Shoot 0");
    }
    EXPECT_EQ(shotStates[0], "Shoot");
    EXPECT_FLOAT_EQ(body.GetFloat("ShootSpeed"), 15) << "3 / attackTime";
    EXPECT_TRUE(body.GetBool("IsShooting"));
    EXPECT_EQ(testPlayer()->hits[0].causer, &gunman->gameObject());
}

TEST_F(EnemyWeaponTest, KeepsShootingUpToPointThreeBeyondItsRangeAndChasesPastIt) {
    MakePlayer(Vector3(0, 0, 3));
    EnemyWeapon* gunman = MakeGunman(Vector3(0, 0, 0), 100, [](EnemyWeapon& g) {
        g.attackRange = 3;
        g.attackDetectionRange = 3.5f;
        // Wide enough to keep the player detected through all the steps below, so only the attack
        // distance decides the result.
        g.attackViewRange = 10;
        g.enemySpeed = 0;  // it stands, so only the player's steps change the distance
        g.probabilityToFail = 100;
    });
    world.StepFrames(3);
    // With the gunman still at z = 0, the player's z is the distance between them.
    ASSERT_NEAR(gunman->transform().position().z, 0, 1e-4f);
    Animator& body = ModelAnimator(*gunman, "Moreno");
    struct Step {
        float z;
        bool shooting;
        const char* why;
    };
    // The order matters, because the result depends on the state before. 3.2 appears twice:
    // reached from 3.0 the gunman goes on shooting, reached from 3.31 it goes on chasing until the
    // player is within 3 again.
    const Step steps[] = {
        {3.0f, true, "exactly at attackRange is in range"},
        {3.2f, true, "0.2 beyond: still attacked"},
        {3.31f, false, "0.31 beyond: it chases"},
        {3.2f, false, "back to 0.2 beyond: still chasing"},
        {2.9f, true, "within attackRange again: it attacks"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        MovePlayer(Vector3(0, 0, s.z));
        world.StepFrames(2);
        EXPECT_EQ(body.GetBool("IsShooting"), s.shooting);
    }
}

TEST_F(EnemyWeaponTest, WidensItsVolumeWhilePursuingAndRestoresItWhenTheTargetLeaves) {
    MakePlayer(Vector3(0, 0, 2));
    EnemyWeapon* gunman = MakeGunman(Vector3(0, 0, 0), 100, [](EnemyWeapon& g) {
        g.attackDetectionRange = 3;
        g.attackViewRange = 6;
        g.probabilityToFail = 100;
    });
    Enemies::DetectionTrigger* volume = gunman->detectionTrigger.Get();
    // Read before any frame is stepped, so the radius was set while the gunman was being created,
    // replacing the one the rig gives the sphere.
    EXPECT_FLOAT_EQ(volume->thisCollider()->radius(), 3) << "the authored range sets the sphere";
    world.StepFrames(3);
    ASSERT_TRUE(gunman->isPursuing());
    EXPECT_FLOAT_EQ(volume->thisCollider()->radius(), 6);
    // 25 is far outside even the widened radius of 6, yet still on the floor, which ends at 30.
    MovePlayer(Vector3(0, 0, 25));
    world.StepFrames(3);
    EXPECT_FALSE(gunman->isPursuing());
    EXPECT_FALSE(ModelAnimator(*gunman, "Moreno").GetBool("IsShooting"));
    EXPECT_FLOAT_EQ(volume->thisCollider()->radius(), 3);
}

TEST_F(EnemyWeaponTest, APlayerKilledByAShotEndsThePursuitButKeepsTheTarget) {
    GameObject* player = MakePlayer(Vector3(0, 0, 2), 10);
    EnemyWeapon* gunman = MakeGunman(Vector3(0, 0, 0), 100, [](EnemyWeapon& g) {
        g.attackTime = 0.1f;
        g.attackDamage = 10;
        g.probabilityToFail = -1;
    });
    // At 0.1 s a shot, one second would leave time for several more. The player has 10 life and a
    // shot takes 10, so a single recorded hit shows that the first one ended the attack.
    world.RunFor(1);
    EXPECT_EQ(testPlayer()->hits.size(), 1u) << "no shot after the player's death";
    EXPECT_FALSE(gunman->isPursuing());
    EXPECT_EQ(gunman->currentTargetTransform(), &player->transform());
    EXPECT_FALSE(ModelAnimator(*gunman, "Moreno").GetBool("IsShooting"));
}

TEST_F(EnemyWeaponTest, AFleeingGunmanStopsShootingAndRunsOff) {
    GameObject* player = MakePlayer(Vector3(0, 0, 2));
    MakeFleeService({Vector3(-20, 0, -20)});
    EnemyWeapon* gunman = MakeGunman(Vector3(0, 0, 0), 30, [](EnemyWeapon& g) {
        g.runWhenLifeUnder = 25;
        g.probabilityToRun = 100;
        g.probabilityToFail = 100;
    });
    world.StepFrames(3);
    Animator& body = ModelAnimator(*gunman, "Moreno");
    ASSERT_TRUE(body.GetBool("IsShooting"));
    // 30 life less 10 leaves 20, under the limit of 25, and a probability of 100 makes the flight
    // certain. The next checks run without a step, so the switch has to happen inside TakeDamage.
    gunman->TakeDamage(10, Ref<GameObject>(player));
    EXPECT_TRUE(gunman->isFleeing());
    EXPECT_FALSE(gunman->isPursuing());
    EXPECT_FALSE(body.GetBool("IsShooting"));
    world.RunFor(2);
    EXPECT_FALSE(body.GetBool("IsShooting")) << "the pursuit ended with the flight";
    // The escape point is about 28 away. The check asks only that the gunman has left its place,
    // not that it has arrived.
    EXPECT_GT(Vec3::HorizontalDistance(gunman->transform().position(), Vector3(0, 0, 0)), 1.0f);
}

TEST_F(EnemyWeaponTest, ShowsAndDrivesOnlyTheModelOfItsType) {
    MakePlayer(Vector3(0, 0, 8));
    EnemyWeapon* gunman =
        MakeGunman(Vector3(0, 0, 0), 100, [](EnemyWeapon& g) { g.enemyWeaponType = EnemyWeaponType::Seco; });
    EXPECT_TRUE(gunman->transform().Find("Model/Seco")->gameObject().activeSelf());
    EXPECT_FALSE(gunman->transform().Find("Model/Moreno")->gameObject().activeSelf());
    EXPECT_EQ(gunman->modelAnimator(), &ModelAnimator(*gunman, "Seco"));

    // The hit names the player as its causer and costs only 1 life, so the gunman survives to
    // walk.
    gunman->TakeDamage(1, Ref<GameObject>(&testPlayer()->gameObject()));
    world.RunFor(0.5);
    EXPECT_GT(ModelAnimator(*gunman, "Seco").GetFloat("Speed"), 0.5f) << "it walks toward the player";
    // 200 is more than the 99 life left, and no causer is given. The single frame after it lets
    // the animator enter "Death".
    gunman->TakeDamage(200, nullptr);
    world.StepFrames(1);
    EXPECT_EQ(ModelAnimator(*gunman, "Seco").GetCurrentStateInfo(0).name, "Death");
}
