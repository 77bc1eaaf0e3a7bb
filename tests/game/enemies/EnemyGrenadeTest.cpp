/*
 * Tests the enemy that throws grenades, both by calling its animation event directly and by
 * letting the real controller play the throw. MakeGrenadier parks a grenade prototype under an
 * inactive root, then builds the grenadier with an animator, a hand pivot and a reference to that
 * prototype. Grenades() finds the thrown copies among the world's roots. The direct calls check
 * what a copy is given; the timed run checks when it is released and when the next throw may
 * start.
 */
#include "tests/game/enemies/EnemyTestRig.h"
#include "game/enemies/EnemyGrenade.h"

#include "engine/animation/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/GrenadeWeapon.h"

using namespace engine;
using Enemies::EnemyGrenade;
using EnemiesTest::ContentController;
using EnemiesTest::EnemyRig;

namespace {

class EnemyGrenadeTest : public EnemyRig {
protected:
    // Both are overwritten by each MakeGrenadier call, so after two calls they point to the second
    // grenadier's prototype.
    GameObject* prototypes = nullptr;
    GameObject* grenadePrototype = nullptr;

    // A grenadier whose grenade is a prototype parked under an inactive root, with the grenadier's
    // controller on its root and its throwing hand ahead of it.
    EnemyGrenade* MakeGrenadier(const Vector3& at, const std::function<void(EnemyGrenade&)>& configure = {}) {
        prototypes = world.CreateGameObject("Prototipos");
        // Parked inactive, the prototype doesn't take part in the scene itself, yet its copies
        // have to come out active.
        prototypes->SetActive(false);
        grenadePrototype = world.CreateGameObject("Granada", prototypes);
        grenadePrototype->AddComponent<Rigidbody>();
        grenadePrototype->AddComponent<SphereCollider>()->SetRadius(0.12f);
        grenadePrototype->AddComponent<DefaultNamespace::GrenadeWeapon>();
        return MakeEnemy<EnemyGrenade>(at, 100, [&](EnemyGrenade& g) {
            auto* animator = g.gameObject().AddComponent<Animator>();
            animator->SetController(ContentController("Grenadier"));
            g.animator = animator;
            GameObject* pivot = world.CreateGameObject("GrenadePivot", &g.gameObject());
            pivot->transform().SetLocalPosition(Vector3(0.3f, 1.6f, 0.6f));
            g.grenadePivot = &pivot->transform();
            g.grenadeWeapon = TemplateRef(grenadePrototype);
            g.attackRange = 7.5f;
            g.attackDetectionRange = 10;
            // Runs last, so a test can override what was set above, for example clear the weapon
            // or the hand.
            if (configure) configure(g);
        });
    }
    // Looks at roots only and by the copy's name, so the prototype, a child called plain
    // "Granada", isn't counted.
    std::vector<GameObject*> Grenades() const {
        std::vector<GameObject*> out;
        for (GameObject* root : world.roots())
            if (root->name() == "Granada(Clone)") out.push_back(root);
        return out;
    }
};

}  // namespace

TEST_F(EnemyGrenadeTest, TheReleaseEventSpawnsAGrenadeAtTheHandWithNoRotation) {
    // At 30 the player is far beyond the detection range of 10, so no throw starts by itself and
    // the direct call is the only source of grenades.
    MakePlayer(Vector3(0, 0, 30));
    EnemyGrenade* grenadier = MakeGrenadier(Vector3(0, 0, 0));
    world.StepFrames(1);
    // With the thrower turned by 90 degrees, a grenade that took over its rotation would show an
    // angle of 90 instead of 0.
    grenadier->transform().SetRotation(Rotation::Euler(0, 90, 0));
    grenadier->ThrowGrenade_CalledFromAnimation();
    std::vector<GameObject*> grenades = Grenades();
    ASSERT_EQ(grenades.size(), 1u);
    // Read after the turn, because the hand's offset turns with the body.
    Vector3 hand = grenadier->grenadePivot->position();
    EXPECT_TRUE(Vec3::Distance(grenades[0]->transform().position(), hand) < 1e-4f);
    EXPECT_LT(Rotation::Angle(grenades[0]->transform().rotation(), Rotation::Identity()), 0.01f);
    EXPECT_TRUE(grenades[0]->activeSelf());
    EXPECT_TRUE(grenadier->isThrowingGrenades);
    auto* weapon = grenades[0]->GetComponent<DefaultNamespace::GrenadeWeapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->tagToHit(), "Player");
    EXPECT_FLOAT_EQ(weapon->damageToTake(), grenadier->damageToHit);
    EXPECT_FLOAT_EQ(weapon->rangeOfImpact(), grenadier->radiusOfImpact);
    EXPECT_EQ(weapon->causer().Get(), &grenadier->gameObject());
}

TEST_F(EnemyGrenadeTest, WithoutAGrenadeOrAHandNothingIsThrown) {
    MakePlayer(Vector3(0, 0, 30));
    // Each grenadier lacks just one of the two parts, so either gap alone must be enough to stop
    // the throw.
    EnemyGrenade* noGrenade = MakeGrenadier(Vector3(-5, 0, 0), [](EnemyGrenade& g) { g.grenadeWeapon = nullptr; });
    EnemyGrenade* noHand = MakeGrenadier(Vector3(5, 0, 0), [](EnemyGrenade& g) { g.grenadePivot = nullptr; });
    world.StepFrames(1);
    noGrenade->ThrowGrenade_CalledFromAnimation();
    noHand->ThrowGrenade_CalledFromAnimation();
    EXPECT_TRUE(Grenades().empty());
}

TEST_F(EnemyGrenadeTest, ThrowsInRangeThroughItsAnimationOneThrowAtATime) {
    // Distance 6 lies inside the attack range of 7.5, so the grenadier can throw from where it
    // stands.
    MakePlayer(Vector3(0, 0, 6));
    EnemyGrenade* grenadier = MakeGrenadier(Vector3(0, 0, 0), [](EnemyGrenade& g) { g.attackTime = 0.5f; });
    Animator* body = grenadier->animator.Get();
    // The timer runs 0.5 s, the throw releases at 0.6 s and frees the hand at 1.25 s.
    ASSERT_TRUE(RunUntil([&] { return grenadier->isAttacking; }, 1));
    EXPECT_EQ(body->GetCurrentStateInfo(0).name, "Gordo_Lanzar");
    EXPECT_TRUE(Grenades().empty());
    // 0.65 s into the throw is just past the release at 0.6 s and well before the hand is freed at
    // 1.25 s.
    world.RunFor(0.65);
    EXPECT_EQ(Grenades().size(), 1u) << "released at the throw's event";
    EXPECT_TRUE(grenadier->isAttacking);
    ASSERT_TRUE(RunUntil([&] { return !grenadier->isAttacking; }, 1)) << "the end event frees the hand";
    // 0.4 s is less than the attackTime of 0.5 s, so no second throw may have begun.
    world.RunFor(0.4);
    EXPECT_FALSE(grenadier->isAttacking) << "the next throw waits attackTime after the last one";
    EXPECT_EQ(Grenades().size(), 1u);
}

TEST_F(EnemyGrenadeTest, DeathPlaysTheDeathState) {
    MakePlayer(Vector3(0, 0, 30));
    EnemyGrenade* grenadier = MakeGrenadier(Vector3(0, 0, 0));
    world.StepFrames(1);
    // 500 against a life of 100 kills in one hit; the frame after it lets the animator change
    // state.
    grenadier->TakeDamage(500, nullptr);
    world.StepFrames(1);
    EXPECT_EQ(grenadier->animator->GetCurrentStateInfo(0).name, "Death");
}
