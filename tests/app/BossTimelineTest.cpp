// The run's lines about a boss fight, told in the arena of the game's content with El Tuerto, one
// knife fighter as his reinforcement and an entrance with the plain pause.

#include "app/BossTimeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/PlaySession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/BossBattle.h"
#include "game/bosses/IHealthBarBossUI.h"
#include "game/core/ServiceLocator.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HealthBarEnemyPool.h"
#include "game/player/Player.h"
#include "tests/game/GameContent.h"

using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Loads the arena, clears its enemies and collects what the timeline tells as text. Run steps the
// world and lets the timeline look after each frame; Take hands over the lines told since the last
// call.
class BossTimelineTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    engine::World world;
    std::vector<std::string> lines;
    // Declared after world and lines, so it is destroyed before them and its callback cannot
    // outlive what it writes to.
    std::unique_ptr<app::BossTimeline> timeline;
    Script::Player* player = nullptr;

    void SetUp() override {
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(1);
        std::string error;
        ASSERT_TRUE(app::LoadNamedScene(world, "Arena", error)) << error;
        world.StepFrames(1, kDt);
        player = world.FindFirstObjectOfType<Script::Player>();
        ASSERT_NE(player, nullptr);
        // The arena's own enemies go before the timeline exists, so nothing they do adds to the
        // expected lines.
        for (auto* e : world.FindObjectsOfType<Enemies::Enemy>()) world.DestroyImmediate(&e->gameObject());
        timeline = std::make_unique<app::BossTimeline>(world, [this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The service registry is reached through static calls and not through the world, so
        // services the scene left there are taken out before the next test.
        ServiceLocator::RemoveService<DefaultNamespace::IHealthBarBossUI>(nullptr, false);
        ServiceLocator::RemoveService<HealthBarEnemyPool>(nullptr, true);
    }
    void Run(float seconds) {
        // A part of a frame left over is dropped, so callers ask for a little more time than they
        // need.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            world.StepFrames(1, kDt);
            timeline->AfterFrame();
        }
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST_F(BossTimelineTest, TellsTheArenaWithThePlainPauseOnceAndTheFightOpening) {
    engine::GameObject* entrance = world.CreateGameObject("EntradaArena");
    entrance->transform().SetPosition(Vector3(3, 0, -4));
    auto* trigger = entrance->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // The gate starts disabled, as an open way; entering is what closes it.
    auto* gate = world.CreateGameObject("Porton")->AddComponent<engine::BoxCollider>();
    gate->SetEnabled(false);
    auto* area = entrance->AddComponent<DefaultNamespace::BossArea>();
    area->siteTrigger = engine::Ref<engine::BoxCollider>(trigger);
    area->siteBlock = engine::Ref<engine::BoxCollider>(gate);
    area->jumpAnimations = true;
    Run(0.1f);
    EXPECT_TRUE(Take().empty()) << "nothing to tell before the player walks in";

    engine::Collider* body = player->GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    area->OnTriggerEnter(*body);
    // The second entry must add nothing: the expected lines below hold one arrival and one pause.
    area->OnTriggerEnter(*body);
    Run(0.1f);
    // The two numbers are the entrance's x and z from its position (3, 0, -4).
    EXPECT_EQ(Take(), (std::vector<std::string>{"arena entered at (3.0, -4.0): the gate closed behind the player",
                                                "arena pause without a cinematic"}));
    // The 0.2 s margin carries the run past the end of the pause.
    Run(DefaultNamespace::BossArea::kPlainPauseSeconds + 0.2f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"arena fight begins"}));
}

TEST_F(BossTimelineTest, TellsEachHealItsReinforcementsAndTheBattleEnding) {
    engine::GameObject* tuerto = engine::Instantiate(world, engine::TemplateRef::FromFile("templates/bosses/El_Tuerto.json"),
                                                     player->transform().position() + Vector3(0, 0, 30),
                                                     engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(tuerto, nullptr);
    tuerto->SetName("El_Tuerto");
    auto* boss = tuerto->GetComponent<DefaultNamespace::BossBase>();
    engine::GameObject* point = world.CreateGameObject("r1");
    point->transform().SetPosition(player->transform().position() + Vector3(-6, 0, 30));
    world.BeginCreationBatch();
    auto* battle = world.CreateGameObject("Batalla")->AddComponent<DefaultNamespace::BossBattle>();
    battle->boss = boss;
    battle->isLastLevel = false;
    battle->enemiesToBattleTemplate = {engine::TemplateRef::FromFile("templates/enemies/Knife.json")};
    battle->spawnPoints.emplace_back(&point->transform());
    // Equal ends leave nothing to chance: one reinforcement after 0.5 s, inside the 1 s run below.
    battle->randomEnemiesQuantity = engine::Vector2(1, 1);
    battle->randomTimeBetweenEnemies = engine::Vector2(0.5f, 0.5f);
    world.EndCreationBatch();
    Run(0.1f);
    // Drops lines told while the battle was being set up.
    Take();

    // Exactly the damage that sets off the heal.
    boss->TakeDamage(boss->takenDamageToHeal, {});
    Run(1.0f);
    std::vector<std::string> told = Take();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "El_Tuerto starts healing");
    // Tests for a prefix; the coordinates after it are left open.
    EXPECT_EQ(told[1].rfind("reinforcement Knife(Clone) sent in at (", 0), 0u) << told[1];
    ASSERT_EQ(battle->reinforcements().size(), 1u);
    // Kills the one reinforcement, upon which the boss is expected to stop healing.
    battle->reinforcements()[0]->TakeDamage(9999, {});
    Run(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"El_Tuerto stops healing"}));

    boss->TakeDamage(9999, {});
    Run(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"boss battle over: the level is finished"}));
}

}  // namespace
