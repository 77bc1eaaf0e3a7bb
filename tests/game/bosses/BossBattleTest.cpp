/*
 * Exercises a boss fight as a whole: a heal makes BossBattle send reinforcements to spawn points,
 * the heal ends once they are gone, and the boss's death leads to the end of the level. SetUp
 * builds the enemy template, the points and the ending; MakeBattle then adds player, bar, boss and
 * battle, so it must come before any damage. From there a test hurts the boss, lets simulated time
 * pass and compares Spawned(), which looks at the scene, with the battle's own counts. Waits are
 * random, so time limits come from the longest wait of 3 s.
 */
#include "game/bosses/BossBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/bosses/BossFinalLevel.h"
#include "game/bosses/BossLevel1.h"
#include "game/flow/GameEnding.h"
#include "tests/game/bosses/BossTestRig.h"
#include "tests/game/enemies/StandingEnemy.h"

using namespace engine;
using BossesTest::BossRig;
using DefaultNamespace::BossBattle;
using DefaultNamespace::BossLevel1;
using DefaultNamespace::GameEnding;
using spawntest::StandingEnemy;

namespace {

class BossBattleTest : public BossRig {
protected:
    GameObject* prototype = nullptr;
    std::vector<Transform*> points;
    GameEnding* ending = nullptr;
    ParticleSystem* confetti = nullptr;

    // The arena's reinforcement (a standing enemy with its detection child), four spawn points
    // at the corners and the level's ending, whose confetti shows that it ran.
    void SetUp() override {
        BossRig::SetUp();
        GameObject* prototypes = world.CreateGameObject("Prototipos");
        // The template lives under an inactive parent, so it stays out of the fight while copies
        // placed under the active points take part.
        prototypes->SetActive(false);
        world.BeginCreationBatch();
        prototype = world.CreateGameObject("Refuerzo", prototypes);
        prototype->SetTag("Enemy");
        prototype->AddComponent<Rigidbody>()->SetIsKinematic(true);
        prototype->AddComponent<CapsuleCollider>();
        prototype->AddComponent<DefaultNamespace::Health>()->life = 40;
        prototype->AddComponent<NavMeshAgent>();
        GameObject* sensor = world.CreateGameObject("Deteccion", prototype);
        sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
        auto* trigger = sensor->AddComponent<Enemies::DetectionTrigger>();
        auto* enemy = prototype->AddComponent<StandingEnemy>();
        enemy->detectionTrigger = trigger;
        enemy->probabilityToRun = 0;
        enemy->percentageToDropAPickUp = 0;
        world.EndCreationBatch();
        for (Vector3 at : {Vector3(-10, 0, -10), Vector3(10, 0, -10), Vector3(-10, 0, 10), Vector3(10, 0, 10)}) {
            GameObject* p = world.CreateGameObject("r");
            p->transform().SetPosition(at);
            points.push_back(&p->transform());
        }
        GameObject* flow = world.CreateGameObject("Flujo");
        confetti = world.CreateGameObject("Confeti", flow)->AddComponent<ParticleSystem>();
        confetti->SetPlayOnAwake(false);
        ending = flow->AddComponent<GameEnding>();
        ending->level = 1;
        ending->playerWinConfetti = confetti;
    }

    // Builds the fight around a boss of 1000 life whose heal share is 100. Giving quantity two
    // equal numbers fixes how many reinforcements come.
    template <class Boss = BossLevel1>
    BossBattle* MakeBattle(Boss*& boss, Vector2 quantity, const std::function<void(BossBattle&)>& configure = {}) {
        MakePlayer(Vector3(25, 0, 25));
        MakeBossBar();
        boss = MakeBoss<Boss>(Vector3(0, 0, 0), 1000, std::is_same_v<Boss, BossLevel1> ? "Boss_Tuerto" : "Boss_Coronel",
                              [](Boss& b) { b.takenDamageToHeal = 100; });
        world.BeginCreationBatch();
        auto* battle = world.CreateGameObject("Batalla")->AddComponent<BossBattle>();
        battle->boss = boss;
        battle->gameEnding = ending;
        battle->enemiesToBattleTemplate = {TemplateRef(prototype)};
        for (Transform* p : points) battle->spawnPoints.emplace_back(p);
        battle->randomEnemiesQuantity = quantity;
        battle->randomTimeBetweenEnemies = Vector2(1.5f, 3);
        // configure runs after the defaults but before OnValidate and the end of the batch, so a
        // test can empty or replace a field before the battle starts up.
        if (configure) configure(*battle);
        battle->OnValidate();
        world.EndCreationBatch();
        world.StepFrames(1);
        return battle;
    }
    // The living reinforcements, in the order of the points.
    std::vector<Enemies::Enemy*> Spawned() const {
        // Searches the children of each point instead of asking the battle, and leaves out the
        // dead and those being destroyed, whose objects can still be in the hierarchy.
        std::vector<Enemies::Enemy*> out;
        for (Transform* p : points)
            for (Transform* child : p->children())
                if (auto* e = child->gameObject().GetComponent<Enemies::Enemy>();
                    e && !child->gameObject().isDestroying() && !e->healthComponent()->IsDead())
                    out.push_back(e);
        return out;
    }
    static void Kill(Enemies::Enemy* e) { e->TakeDamage(9999, nullptr); }
};

}  // namespace

TEST_F(BossBattleTest, AHealSendsInItsReinforcementsAndEndsWhenTheyAreDead) {
    BossLevel1* boss = nullptr;
    BossBattle* battle = MakeBattle(boss, Vector2(2, 2));
    boss->TakeDamage(100, nullptr);
    ASSERT_TRUE(boss->isHealing);
    EXPECT_TRUE(battle->sendingIn());
    // 1.4 s is just under the shortest wait of 1.5 s, so nobody may have arrived.
    world.RunFor(1.4, kFrame);
    EXPECT_TRUE(Spawned().empty()) << "the first one comes after a wait too";
    // Two waits of at most 3 s make 6 s, so 7 s is enough. Healing the missing 100 points takes 20
    // s at 5 a second, so the heal can't have ended by itself before the kills below.
    ASSERT_TRUE(RunUntil([&] { return !battle->sendingIn(); }, 7));
    std::vector<Enemies::Enemy*> sent = Spawned();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(battle->reinforcementsAlive(), 2);
    EXPECT_NE(sent[0]->transform().parent(), sent[1]->transform().parent()) << "never two in a row at one point";
    for (auto* e : sent) {
        EXPECT_LT(glm::length(e->transform().localPosition()), 0.01f) << "at the point, on the mesh";
        EXPECT_FLOAT_EQ(e->attackDetectionRange, 100);
        EXPECT_FLOAT_EQ(e->detectionTrigger->thisCollider()->radius(), 100);
    }
    // Spawned() goes by point, not by arrival, so the first one sent is read from
    // reinforcements().
    EXPECT_NE(battle->reinforcements()[0]->transform().parent(), points[0])
        << "the first pick avoids point 0, the one remembered at the start";
    Kill(sent[0]);
    EXPECT_TRUE(boss->isHealing);
    Kill(sent[1]);
    EXPECT_FALSE(boss->isHealing);
    EXPECT_EQ(battle->reinforcementsAlive(), 0);
}

TEST_F(BossBattleTest, KillingThemFasterThanTheyComeKeepsTheHealGoingUntilTheLast) {
    BossLevel1* boss = nullptr;
    MakeBattle(boss, Vector2(3, 3));
    boss->TakeDamage(100, nullptr);
    int killed = 0;
    while (killed < 3) {
        ASSERT_TRUE(RunUntil([&] { return !Spawned().empty(); }, 4));
        Kill(Spawned()[0]);
        ++killed;
        // With three to send, none may be alive for a moment after the first or second kill; the
        // heal must go on because more are still due. All three arrive within 9 s, well before the
        // 20 s a full heal takes.
        if (killed < 3) {
            EXPECT_TRUE(boss->isHealing) << "still being sent in after " << killed;
        }
        world.StepFrames(1);
    }
    EXPECT_FALSE(boss->isHealing);
}

TEST_F(BossBattleTest, AReinforcementRemovedWithoutDyingCountsAsGone) {
    BossLevel1* boss = nullptr;
    BossBattle* battle = MakeBattle(boss, Vector2(2, 2));
    boss->TakeDamage(100, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !battle->sendingIn(); }, 7));
    std::vector<Enemies::Enemy*> sent = Spawned();
    ASSERT_EQ(sent.size(), 2u);
    Kill(sent[0]);
    // Removing the object goes past TakeDamage, so the battle must notice the loss without a
    // killing hit; it gets two frames for that.
    world.Destroy(&sent[1]->gameObject());  // it fled, or a kill area took it
    world.StepFrames(2);
    EXPECT_EQ(battle->reinforcementsAlive(), 0);
    EXPECT_FALSE(boss->isHealing);
    // The boss has at most its full 1000 life here, so this hit is lethal however much it healed.
    boss->TakeDamage(1000, nullptr);
    EXPECT_TRUE(battle->levelFinished()) << "the level can still be won";
    EXPECT_TRUE(confetti->isPlaying());
}

TEST_F(BossBattleTest, TheBossDeathKillsTheReinforcementsAndEndsTheLevelOnce) {
    BossLevel1* boss = nullptr;
    BossBattle* battle = MakeBattle(boss, Vector2(2, 2));
    boss->TakeDamage(100, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !battle->sendingIn(); }, 7));
    std::vector<Enemies::Enemy*> sent = Spawned();
    int deaths = 0;
    for (auto* e : sent) e->OnDeath.Add("count", [&](Enemies::Enemy&) { ++deaths; });
    // A healing boss ignores damage, so the heal must be stopped before the lethal hit.
    boss->StopHeal();
    boss->TakeDamage(1000, nullptr);
    EXPECT_EQ(deaths, 2) << "each dies its normal death";
    EXPECT_TRUE(battle->bossDead());
    EXPECT_TRUE(battle->levelFinished());
    EXPECT_TRUE(confetti->isPlaying());
}

TEST_F(BossBattleTest, EverySendingInStopsWhenTheBossDies) {
    BossLevel1* boss = nullptr;
    MakeBattle(boss, Vector2(6, 6));
    boss->TakeDamage(100, nullptr);
    boss->StopHeal();  // the first heal ended (full life, say) with its routine still sending
    boss->TakeDamage(100, nullptr);  // a second heal: a second routine
    // 3.1 s outlasts the longest wait, so the boss dies with some reinforcements sent and others
    // still due: at 1.5 to 3 s each, a routine gets through one or two of its six.
    world.RunFor(3.1, kFrame);
    boss->StopHeal();
    boss->TakeDamage(1000, nullptr);
    size_t atDeath = Spawned().size();
    // Six waits of 3 s make 18 s, so a routine left running would finish within these 20 s and its
    // arrivals show up. The count below takes in every child of a point, so bodies must be gone
    // too.
    world.RunFor(20, kFrame);
    size_t spawnedAfter = 0;
    for (Transform* p : points) spawnedAfter += p->children().size();
    EXPECT_LE(spawnedAfter, atDeath) << "no reinforcement comes after the boss's death";
}

TEST_F(BossBattleTest, EmptyListsAreReportedAtLoadAndSendNobody) {
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    BossLevel1* boss = nullptr;
    BossBattle* battle = MakeBattle(boss, Vector2(2, 2), [](BossBattle& b) { b.spawnPoints.clear(); });
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"spawnPoints\""), std::string::npos) << errors[0];
    boss->TakeDamage(100, nullptr);
    // 7 s covers both waits of up to 3 s, but at most 35 of the 100 missing points are healed by
    // then, so isHealing must still be true.
    world.RunFor(7, kFrame);
    EXPECT_EQ(battle->reinforcementsAlive(), 0);
    EXPECT_TRUE(boss->isHealing) << "with nobody sent, the heal runs until life is full";
}

TEST_F(BossBattleTest, TheLastLevelWalksTheRouteGivingUpAnUnreachablePointAndPlaysTheFilm) {
    DefaultNamespace::BossFinalLevel* boss = nullptr;
    GameObject* screen = world.CreateGameObject("Video");
    auto* canvas = screen->AddComponent<CanvasGroup>();
    canvas->SetAlpha(0);
    auto* video = screen->AddComponent<VideoPlayer>();
    video->SetClip(std::make_shared<VideoClip>("final", 2.0f));
    GameObject* a = world.CreateGameObject("Punto1");
    a->transform().SetPosition(Vector3(0, 0, 6));
    GameObject* b = world.CreateGameObject("Punto2");
    b->transform().SetPosition(Vector3(0, 8, 12));  // up in the air: no ground within 1.5
    BossBattle* battle = MakeBattle(boss, Vector2(2, 2), [&](BossBattle& bb) {
        bb.isLastLevel = true;
        bb.pointsToGo = {&a->transform(), &b->transform()};
        bb.canvasGroupMovie = canvas;
        bb.videoPlayerMovie = video;
    });
    // The route is about 12 units along z, so a speed of 4 covers it in some 3 s, well inside the
    // 15 s below.
    boss->enemySpeed = 4;
    boss->navigationAgent()->SetSpeed(4);
    boss->TakeDamage(1000, nullptr);
    EXPECT_FALSE(battle->levelFinished());
    ASSERT_TRUE(RunUntil([&] { return video->isPlaying(); }, 15)) << "the route ends even at a point out of reach";
    EXPECT_LT(Vec3::Distance(boss->transform().position(), Vector3(0, 0, 12)), 2.0f);
    EXPECT_FLOAT_EQ(canvas->alpha(), 1);
    EXPECT_FALSE(confetti->isPlaying());
    world.RunFor(1, kFrame);
    // The level was still unfinished after the boss's death; the skip ends the film, hides its
    // canvas and the boss, and runs the ending within two frames.
    battle->SkipVideo();
    world.StepFrames(2);
    EXPECT_TRUE(battle->levelFinished());
    EXPECT_TRUE(confetti->isPlaying());
    EXPECT_FALSE(boss->gameObject().activeSelf());
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FLOAT_EQ(canvas->alpha(), 0);
}
