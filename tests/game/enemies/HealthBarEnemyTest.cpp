/*
 * Checks the life bars that hurt enemies borrow from a shared pool. A change in Health makes the
 * enemy take a bar, show its remaining share of life and start a countdown; when that runs out, or
 * the enemy dies or is removed, the bar goes back to be reused. SetUp builds the camera, the bar
 * template and the pool before any enemy exists. Hits go straight to Health, so no player is
 * needed.
 */
#include "game/enemies/HealthBarEnemy.h"

#include <gtest/gtest.h>

#include <vector>

#include "StandingEnemy.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreen.h"
#include "game/core/ServiceLocator.h"
#include "game/enemies/HealthBarEnemyPool.h"
#include "tests/game/enemies/EnemyTestRig.h"

using namespace engine;
using EnemiesTest::EnemyRig;
using spawntest::StandingEnemy;

namespace {

// The HUD's bar pool with its bar prototype, a main camera, and enemies carrying HealthBarEnemy.
class HealthBarEnemyTest : public EnemyRig {
protected:
    // Filled by SetUp. The last test destroys poolObject, and neither pointer may be used after
    // that.
    HealthBarEnemyPool* pool = nullptr;
    GameObject* poolObject = nullptr;

    void SetUp() override {
        EnemyRig::SetUp();
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(Vector3(0, 10, -20));
        cam->AddComponent<Camera>();
        GameObject* prototypes = world.CreateGameObject("Prototipos");
        // The inactive parent keeps the template bar itself out of the scene, while its own active
        // flag stays on.
        prototypes->SetActive(false);
        GameObject* bar = world.CreateGameObject("EnemyBar", prototypes);
        bar->AddComponent<UiRect>()->SetSize(Vector2(60, 8));
        bar->AddComponent<Slider>();
        bar->AddComponent<HealthBarEnemyUI>();
        // Inside the batch so that the pool wakes with its template assigned.
        world.BeginCreationBatch();
        poolObject = world.CreateGameObject("BarrasEnemigos");
        poolObject->AddComponent<Canvas>();
        poolObject->AddComponent<UiRect>();
        pool = poolObject->AddComponent<HealthBarEnemyPool>();
        pool->healthBarTemplate = TemplateRef(bar);
        world.EndCreationBatch();
    }
    void TearDown() override {
        // The registry outlives the world, so the pool is dropped here, or a later test could find
        // one whose world is gone.
        ServiceLocator::RemoveService<HealthBarEnemyPool>(nullptr, true);
        EnemyRig::TearDown();
    }
    HealthBarEnemy* MakeHurtable(const Vector3& at, float life = 100) {
        StandingEnemy* e = MakeEnemy<StandingEnemy>(at, life, [](StandingEnemy& enemy) {
            // Added during configure, within the batch, so the one second countdown and the head
            // height are set before the component wakes.
            auto* bar = enemy.gameObject().AddComponent<HealthBarEnemy>();
            bar->timeToDisappearAfterShown = 1;
            bar->distanceFromHead = 2.1f;
        });
        return e->GetComponent<HealthBarEnemy>();
    }
    static void Hit(HealthBarEnemy* e, float damage) { e->GetComponent<DefaultNamespace::Health>()->ReduceLife(damage); }
    // Bars are children of the pool object whether in use or kept, so this counts how many were
    // ever made, not how many are showing.
    int BarsMade() const { return static_cast<int>(poolObject->transform().children().size()); }
};

}  // namespace

TEST_F(HealthBarEnemyTest, EachChangeRestartsTheCountdownToGiveTheBarBack) {
    HealthBarEnemy* enemy = MakeHurtable(Vector3(0, 0, 0));
    Hit(enemy, 10);
    HealthBarEnemyUI* bar = enemy->heldBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bar->sliderValue(), 0.9f);
    world.RunFor(0.5, kFrame);
    Hit(enemy, 10);
    EXPECT_EQ(enemy->heldBar(), bar) << "the same bar, refreshed";
    // The second hit comes at 0.5 s. At 1.4 s the first countdown would be over but the second has
    // 0.1 s left; the next run reaches 1.6 s, 1.1 s after that hit.
    world.RunFor(0.9, kFrame);
    EXPECT_NE(enemy->heldBar(), nullptr) << "1.4 s after the first hit, 0.9 s after the second";
    world.RunFor(0.2, kFrame);
    EXPECT_EQ(enemy->heldBar(), nullptr);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bar->sliderValue(), 1) << "a kept bar is full again";
    EXPECT_EQ(pool->keptCount(), 1);
}

TEST_F(HealthBarEnemyTest, ALethalHitTakesABarShowingZeroAndGivesItBackAtOnce) {
    HealthBarEnemy* enemy = MakeHurtable(Vector3(0, 0, 0), 20);
    Hit(enemy, 50);
    // No frame is stepped, so the bar is taken and returned within the hit itself. One bar made
    // and one kept show that it really went out.
    EXPECT_EQ(enemy->heldBar(), nullptr);
    EXPECT_EQ(BarsMade(), 1);
    EXPECT_EQ(pool->keptCount(), 1);
}

TEST_F(HealthBarEnemyTest, TwentyHurtAtOnceTakeTwentyBarsWhichAreThenReused) {
    std::vector<HealthBarEnemy*> crowd;
    for (int i = 0; i < 20; ++i) crowd.push_back(MakeHurtable(Vector3(-10 + i, 0, 5)));
    for (auto* e : crowd) Hit(e, 5);
    int out = 0;
    for (auto* e : crowd) out += e->heldBar() ? 1 : 0;
    EXPECT_EQ(out, 20);
    EXPECT_EQ(BarsMade(), 20);
    // Longer than the one second countdown, so all twenty bars are back before the second round of
    // hits.
    world.RunFor(1.2, kFrame);
    EXPECT_EQ(pool->keptCount(), 20);
    for (auto* e : crowd) Hit(e, 5);
    EXPECT_EQ(BarsMade(), 20) << "no new bar: the kept ones went out again";
    EXPECT_EQ(pool->keptCount(), 0);
}

TEST_F(HealthBarEnemyTest, AnEnemyRemovedWithoutDyingGivesItsBarBack) {
    HealthBarEnemy* enemy = MakeHurtable(Vector3(0, 0, 0));
    Hit(enemy, 10);
    // A Ref, taken while the enemy still exists, can tell after the removal whether the bar lived
    // on; a plain pointer could not.
    Ref<HealthBarEnemyUI> bar(enemy->heldBar());
    world.Destroy(&enemy->gameObject());  // a flight ends, or the clear-out zone removes it
    world.StepFrames(1);
    ASSERT_FALSE(bar.IsNull());
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->target(), nullptr) << "it follows nothing";
    EXPECT_EQ(pool->keptCount(), 1);
}

TEST_F(HealthBarEnemyTest, TheBarStandsOnTheScreenWhereTheCameraSeesTheEnemysHead) {
    HealthBarEnemy* enemy = MakeHurtable(Vector3(3, 0, 4));
    Hit(enemy, 10);
    world.StepFrames(1);
    HealthBarEnemyUI* bar = enemy->heldBar();
    ASSERT_NE(bar, nullptr);
    Camera* camera = Camera::main();
    UiScreen& screen = world.GetSystem<UiScreen>();
    // The head is distanceFromHead, 2.1, above the enemy at (3, 0, 4). Screen points count y up
    // from the bottom and the bar's position counts it down from the top, hence the subtraction:
    // with a height of 1080, 700 becomes 380.
    Vector3 p = camera->WorldToScreenPoint(Vector3(3, 2.1f, 4), screen.width(), screen.height());
    EXPECT_NEAR(bar->screenPosition().x, p.x, 0.01f);
    EXPECT_NEAR(bar->screenPosition().y, screen.height() - p.y, 0.01f);
    ScreenRect rect = screen.RectOf(bar->gameObject());
    EXPECT_NEAR(rect.center().x, p.x, 0.01f);
    EXPECT_NEAR(rect.center().y, screen.height() - p.y, 0.01f);
    EXPECT_NEAR(rect.width, 60, 0.01f);
}

TEST_F(HealthBarEnemyTest, WithoutAPoolInTheSceneTheEnemyShowsNoBar) {
    // Removed before the enemy is made, so there is no pool at any point in its life.
    world.DestroyImmediate(poolObject);
    HealthBarEnemy* enemy = MakeHurtable(Vector3(0, 0, 0));
    Hit(enemy, 10);
    EXPECT_EQ(enemy->heldBar(), nullptr);
    // Runs past the one second countdown to show that its end also copes with having no bar.
    world.RunFor(1.5, kFrame);
}
