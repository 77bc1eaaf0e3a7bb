/*
 * Tests the zone that records enemies walking into it and can remove them all at once. AreaScene
 * owns the world, the trigger box and a death counter per ordinary enemy; Move places an enemy and
 * runs the world long enough for physics to report the overlap. The tests then read the area's
 * list, the counters and the tag search to tell a death from a plain removal, and to see what
 * becomes of entries whose enemy has gone.
 */
#include "game/enemies/EnemiesDieArea.h"

#include <gtest/gtest.h>

#include <vector>

#include "StandingEnemy.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bosses/BossLevel1.h"
#include "game/bosses/HealthBarBosses.h"
#include "game/combat/Health.h"

using engine::GameObject;
using engine::Vector3;
using engine::World;
using spawntest::StandingEnemy;

namespace spawntest {
PB_REGISTER_COMPONENT(StandingEnemy)
}

namespace {

constexpr float kDt = 1.0f / 60;
// The box below reaches 5 from the origin in x and z, so an enemy at 30 is well clear of it.
const Vector3 kOutside{30, 0, 0};

// The cleared zone before an arena, and enemies made the way the templates make them: a
// kinematic body with one solid capsule on the root, a detection sphere on a child.
struct AreaScene {
    // Declared first because the initializer of areaObject already creates an object in it.
    World world;
    GameObject* areaObject = world.CreateGameObject("ZonaLimpieza");
    EnemiesDieArea* area = nullptr;
    // One counter per MakeEnemy call, in call order: deaths[0] belongs to the first enemy made.
    std::vector<int> deaths;

    AreaScene() {
        auto* box = areaObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({10, 3, 10});
        area = areaObject->AddComponent<EnemiesDieArea>();
    }
    // Same tag, kinematic body and solid capsule as an ordinary enemy, so the area can't tell a
    // boss by those. It adds no death counter, which leaves the indices of the others alone.
    DefaultNamespace::BossLevel1* MakeBoss(const Vector3& at) {
        world.BeginCreationBatch();
        GameObject* root = world.CreateGameObject("ElTuerto");
        root->SetTag("Enemy");
        root->transform().SetPosition(at);
        root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        root->AddComponent<engine::CapsuleCollider>();
        root->AddComponent<DefaultNamespace::Health>();
        root->AddComponent<DefaultNamespace::HealthBarBosses>();
        auto* boss = root->AddComponent<DefaultNamespace::BossLevel1>();
        world.EndCreationBatch();
        return boss;
    }
    StandingEnemy* MakeEnemy(const Vector3& at = kOutside) {
        world.BeginCreationBatch();
        GameObject* root = world.CreateGameObject("Knife");
        root->SetTag("Enemy");
        root->transform().SetPosition(at);
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        root->AddComponent<engine::CapsuleCollider>();
        root->AddComponent<DefaultNamespace::Health>();
        GameObject* sensing = world.CreateGameObject("Deteccion", root);
        auto* sphere = sensing->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(3);
        auto* enemy = root->AddComponent<StandingEnemy>();
        world.EndCreationBatch();
        // Taken before push_back, so it is the new counter's index. The handler keeps the index,
        // not a reference, because a later push_back may move the vector's elements.
        const int index = static_cast<int>(deaths.size());
        deaths.push_back(0);
        enemy->OnDeath.Add("count", [this, index](Enemies::Enemy&) { ++deaths[index]; });
        return enemy;
    }
    void Move(Enemies::Enemy* e, const Vector3& to) {
        e->transform().SetPosition(to);
        // 0.1 s is about six frames of 1/60 s; setting the position alone reports no overlap until
        // physics has stepped.
        world.RunFor(0.1, kDt);
    }
    // Counts the entries that still refer to an enemy. size() would also count a reference whose
    // enemy has been destroyed, so tests pick between the two.
    size_t Recorded() const {
        size_t n = 0;
        for (auto& e : area->enemies())
            if (e) ++n;
        return n;
    }
};

}  // namespace

TEST(EnemiesDieArea, RecordsAnEnemyOnceThoughItEntersTwice) {
    AreaScene s;
    StandingEnemy* e = s.MakeEnemy();
    s.world.RunFor(0.1, kDt);
    EXPECT_EQ(s.Recorded(), 0u);
    s.Move(e, {0, 0, 0});
    EXPECT_EQ(s.Recorded(), 1u);
    s.Move(e, kOutside);
    s.Move(e, {1, 0, 1});
    // size() rather than Recorded(), so a second entry of whatever kind would show up here.
    EXPECT_EQ(s.area->enemies().size(), 1u);
}

TEST(EnemiesDieArea, PassesOverCollidersWithoutAnEnemyOnTheirOwnObject) {
    AreaScene s;
    GameObject* player = s.world.CreateGameObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(kOutside);
    player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    player->AddComponent<engine::CapsuleCollider>();
    StandingEnemy* e = s.MakeEnemy({0, 0, 8});  // only its detection sphere reaches in
    s.world.RunFor(0.1, kDt);
    // The player's solid capsule goes to the very centre, so it is left out for having no enemy
    // component, not for missing the box.
    player->transform().SetPosition({0, 0, 0});
    s.world.RunFor(0.1, kDt);
    EXPECT_EQ(s.area->enemies().size(), 0u);
    // The same enemy is recorded as soon as its own capsule enters, which shows that the empty
    // list above wasn't an area that had stopped working.
    s.Move(e, {0, 0, 0});
    EXPECT_EQ(s.area->enemies().size(), 1u);
}

TEST(EnemiesDieArea, AnEnemyThatDiesIsNoLongerRecorded) {
    AreaScene s;
    StandingEnemy* a = s.MakeEnemy();
    StandingEnemy* b = s.MakeEnemy();
    s.Move(a, {0, 0, 0});
    s.Move(b, {2, 0, 0});
    ASSERT_EQ(s.area->enemies().size(), 2u);
    // No frame is stepped between the blow and the checks: the entry must go during the death
    // event itself.
    a->healthComponent()->ReduceLife(1000);
    EXPECT_EQ(s.deaths[0], 1);
    ASSERT_EQ(s.area->enemies().size(), 1u);
    EXPECT_EQ(s.area->enemies()[0].Get(), b);
}

TEST(EnemiesDieArea, KillAllEnemiesRemovesThemWithoutADeathAndSwitchesTheAreaOff) {
    AreaScene s;
    StandingEnemy* a = s.MakeEnemy();
    StandingEnemy* b = s.MakeEnemy();
    StandingEnemy* away = s.MakeEnemy();
    s.Move(a, {0, 0, 0});
    s.Move(b, {-2, 0, 2});
    s.area->KillAllEnemies();
    // The removals are looked for only after a frame has passed.
    s.world.StepFrames(1, kDt);
    EXPECT_EQ(s.world.FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{&away->gameObject()});
    // All three counters stay at zero: the two removed enemies went without raising OnDeath.
    EXPECT_EQ(s.deaths, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(s.area->enemies().empty());
    EXPECT_FALSE(s.areaObject->activeSelf());
    s.Move(away, {0, 0, 0});  // an inactive area collects nothing more
    EXPECT_TRUE(s.area->enemies().empty());
}

TEST(EnemiesDieArea, PassesOverEnemiesThatLeftWithoutDying) {
    AreaScene s;
    StandingEnemy* fled = s.MakeEnemy();
    StandingEnemy* stays = s.MakeEnemy();
    s.Move(fled, {0, 0, 0});
    s.Move(stays, {2, 0, 0});
    s.world.Destroy(&fled->gameObject());  // the way a flight ends: no death
    s.world.StepFrames(1, kDt);
    EXPECT_EQ(s.Recorded(), 1u);
    // The list was built while both enemies lived; the call must pass over the one already gone
    // and still remove the other.
    s.area->KillAllEnemies();
    s.world.StepFrames(1, kDt);
    EXPECT_TRUE(s.world.FindGameObjectsWithTag("Enemy").empty());
    EXPECT_TRUE(s.area->enemies().empty());
    EXPECT_FALSE(s.areaObject->activeSelf());
}

TEST(EnemiesDieArea, AnAreaDestroyedBeforeItsEnemiesLeavesTheirDeathsAlone) {
    AreaScene s;
    StandingEnemy* e = s.MakeEnemy();
    s.Move(e, {0, 0, 0});
    s.world.Destroy(s.areaObject);
    s.world.StepFrames(1, kDt);
    // The enemy was recorded by an area that no longer exists. Its death must still reach the
    // remaining handler, which counts it once.
    e->healthComponent()->ReduceLife(1000);
    EXPECT_EQ(s.deaths[0], 1);
}


TEST(EnemiesDieArea, NeverRemovesABoss) {
    AreaScene s;
    // A Ref can be asked whether its object is gone; a raw pointer would dangle after a removal.
    // For the same reason knifeRef is taken before KillAllEnemies.
    engine::Ref<DefaultNamespace::BossLevel1> boss(s.MakeBoss(Vector3(1, 0, 1)));
    StandingEnemy* knife = s.MakeEnemy(Vector3(-1, 0, -1));
    s.world.RunFor(0.1, kDt);
    EXPECT_EQ(s.Recorded(), 1u) << "the knife only";
    engine::Ref<StandingEnemy> knifeRef(knife);
    s.area->KillAllEnemies();
    s.world.RunFor(0.1, kDt);
    EXPECT_TRUE(knifeRef.IsNull());
    EXPECT_FALSE(boss.IsNull());
}
