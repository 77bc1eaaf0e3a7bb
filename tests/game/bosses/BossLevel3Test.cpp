/*
 * Checks the grenade-throwing boss: how many grenades a volley holds, how far they spread, what
 * they carry and how the throw animation releases them. MakeGordo takes the volley range and
 * builds the template, bar and boss. The first two tests keep the player 40 units away, outside
 * the detection range of 10, and call ThrowGrenade_CalledFromAnimation themselves; the last puts
 * the player in range and lets the animation event do it. Grenades() then reads the result from
 * the scene's roots.
 */
#include "game/bosses/BossLevel3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/GrenadeWeapon.h"
#include "tests/game/bosses/BossTestRig.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossLevel3;

namespace {
class BossLevel3Test : public BossRig {
protected:
    GameObject* grenadePrototype = nullptr;

    BossLevel3* MakeGordo(Vector2 volley) {
        GameObject* prototypes = world.CreateGameObject("Prototipos");
        prototypes->SetActive(false);
        grenadePrototype = world.CreateGameObject("Granada", prototypes);
        grenadePrototype->AddComponent<Rigidbody>();
        grenadePrototype->AddComponent<SphereCollider>()->SetRadius(0.12f);
        grenadePrototype->AddComponent<DefaultNamespace::GrenadeWeapon>();
        MakeBossBar();
        return MakeBoss<BossLevel3>(Vector3(0, 0, 0), 600, "Boss_Gordo", [&](BossLevel3& b) {
            // BossLevel3 has an animator field besides anim; here both refer to the same one.
            b.animator = b.anim;
            GameObject* pivot = world.CreateGameObject("GrenadePivot", &b.gameObject());
            pivot->transform().SetLocalPosition(Vector3(0.4f, 1.8f, 0.8f));
            b.grenadePivot = &pivot->transform();
            b.grenadeWeapon = TemplateRef(grenadePrototype);
            b.randomGranadesToThrow = volley;
            b.throwForce = 14;
            b.damageToHit = 16;
            b.radiusOfImpact = 3.5f;
            b.attackRange = 8;
            b.attackTime = 2.2f;
            b.attackDetectionRange = 10;
        });
    }
    // The template sits under an inactive parent and lacks the clone suffix, so only thrown
    // grenades match.
    std::vector<GameObject*> Grenades() const {
        std::vector<GameObject*> out;
        for (GameObject* root : world.roots())
            if (root->name() == "Granada(Clone)" && !root->isDestroying()) out.push_back(root);
        return out;
    }
};
}  // namespace

TEST_F(BossLevel3Test, AVolleyHoldsTheDrawRoundedUpSpreadFifteenDegreesAboutItsFacing) {
    MakePlayer(Vector3(0, 0, 40));
    BossLevel3* boss = MakeGordo(Vector2(2, 4));
    world.StepFrames(1);
    // Turning the boss by 90 degrees makes the spread check depend on its facing, not on a fixed
    // world axis or the player's direction.
    boss->transform().SetRotation(Rotation::Euler(0, 90, 0));
    std::vector<size_t> sizes;
    for (int volley = 0; volley < 30; ++volley) {
        boss->ThrowGrenade_CalledFromAnimation();
        std::vector<GameObject*> grenades = Grenades();
        sizes.push_back(grenades.size());
        for (GameObject* g : grenades) {
            Vector3 v = g->GetComponent<Rigidbody>()->velocity();
            // The dot product of two unit vectors is the cosine of the angle between them; the
            // limit below adds 0.01 degrees for rounding.
            float angle = glm::degrees(std::acos(glm::dot(Vec3::Normalized(v), boss->transform().forward())));
            EXPECT_LE(angle, 15.01f);
            auto* weapon = g->GetComponent<DefaultNamespace::GrenadeWeapon>();
            EXPECT_EQ(weapon->tagToHit(), "Player");
            EXPECT_FLOAT_EQ(weapon->damageToTake(), 16);
            EXPECT_EQ(weapon->causer().Get(), &boss->gameObject());
            // Removing the grenades at once keeps this volley out of the next count.
            world.DestroyImmediate(g);
        }
    }
    for (size_t n : sizes) EXPECT_TRUE(n >= 2 && n <= 4) << n;
    // A draw above 2 and up to 3 gives 3, so among 30 volleys at least one should hold 3.
    EXPECT_NE(std::count(sizes.begin(), sizes.end(), 3u), 0) << "a draw such as 2.3 gives 3";
    EXPECT_TRUE(boss->isThrowingGrenades);
}

TEST_F(BossLevel3Test, TheDefaultVolleySizeThrowsNothing) {
    MakePlayer(Vector3(0, 0, 40));
    BossLevel3* boss = MakeGordo(Vector2(0, 0));
    world.StepFrames(1);
    boss->ThrowGrenade_CalledFromAnimation();
    EXPECT_TRUE(Grenades().empty());
}

TEST_F(BossLevel3Test, InRangeItPlaysTheThrowOnItsAnimatorAndTheEventReleasesTheVolley) {
    MakePlayer(Vector3(0, 0, 5));
    // Equal bounds make the volley exactly 2, and at 5 units the player is inside the attack range
    // of 8.
    BossLevel3* boss = MakeGordo(Vector2(2, 2));
    ASSERT_TRUE(RunUntil([&] { return boss->isAttacking; }, 3));
    EXPECT_TRUE(boss->animator->GetCurrentStateInfo(1).IsName("Gordo_Lanzar"));
    ASSERT_TRUE(RunUntil([&] { return !Grenades().empty(); }, 1));
    EXPECT_EQ(Grenades().size(), 2u);
    EXPECT_TRUE(RunUntil([&] { return !boss->isAttacking; }, 1)) << "the throw's end frees the hands";
}
