/*
 * Tests how a spawner sizes, places and repeats its batches of enemies, and how it refuses set-ups
 * that can't work. SpawnerScene holds a prototype under an inactive root and a spawner that stays
 * inactive until Run wakes it, so a test sets the fields first. Kill then raises deaths, which the
 * spawner counts, and time is run to see whether another batch comes. Other tests load scene or
 * template text to check the messages given at load, and the last one watches what a fresh copy
 * does to a body it overlaps.
 */
#include "game/enemies/EnemySpawner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateFile.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Health.h"
#include "StandingEnemy.h"

using DefaultNamespace::EnemySpawner;
using DefaultNamespace::Health;
using engine::GameObject;
using engine::Vector3;
using engine::World;

namespace {

constexpr float kDt = 1.0f / 60;
using Method = EnemySpawner::SpawnMethodType;
using Respawn = EnemySpawner::RespawnMethodType;

// A level with a prototype fighter parked under an inactive root, the way scenes author them.
struct SpawnerScene {
    // Must stay the first member: the initializers below create their objects in it, in order of
    // declaration.
    World world;
    GameObject* prototypes = world.CreateGameObject("Prototipos");
    GameObject* fighter = world.CreateGameObject("Fighter", prototypes);
    GameObject* spawnerObject = world.CreateGameObject("Spawner");
    EnemySpawner* spawner = nullptr;

    SpawnerScene() {
        // The tag search passes over the parked prototype although it is tagged Enemy, so Count()
        // sees only copies. A batch of zero really gives 0.
        prototypes->SetActive(false);
        fighter->SetTag("Enemy");
        fighter->AddComponent<Health>();
        spawnerObject->SetActive(false);  // woken by Run, once the test has set the fields
        auto* box = spawnerObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // Half of this is 6, 1 and 4: how far from the spawner's centre an enemy may appear along
        // x, y and z.
        box->SetSize({12, 2, 8});
        spawner = spawnerObject->AddComponent<EnemySpawner>();
        spawner->toBeRespawn = {engine::TemplateRef(fighter)};
        // Comes on top of the wait each respawn method has of its own, so the tests leave time for
        // both.
        spawner->timeToRespawnAgain = 0.5f;
    }
    // The first batch is out after the one frame stepped here, so Run() with no argument is enough
    // to inspect it.
    void Run(float seconds = 0) {
        spawnerObject->SetActive(true);
        world.StepFrames(1, kDt);
        if (seconds > 0) world.RunFor(seconds, kDt);
    }
    std::vector<GameObject*> Alive() const { return world.FindGameObjectsWithTag("Enemy"); }
    int Count() const { return static_cast<int>(Alive().size()); }
    // Kills up to n living enemies. Lowering the life raises the death the spawner counts, and
    // Destroy takes the object out of the search; destroying alone would not be counted.
    void Kill(int n) {
        // Alive() returns its own vector, so destroying objects inside the loop doesn't disturb
        // the iteration.
        for (GameObject* o : Alive()) {
            if (n == 0) return;
            Health* h = o->GetComponent<Health>();
            // An object killed earlier may still be listed until the world steps; skipping it
            // keeps it from being counted twice.
            if (h->IsDead()) continue;
            // Twice the maximum is enough whatever the present life is.
            h->ReduceLife(h->maxLife * 2);
            world.Destroy(o);
            --n;
        }
    }
};

// Keeps the layer names as the content sets them for the duration of a test.
struct GroundLayer {
    // Initialized before the constructor's body runs, so it holds the old name and not the new
    // one. Layer names are shared by all worlds, hence the restore.
    std::string before = engine::Layers::LayerToName(8);
    GroundLayer() { engine::Layers::SetName(8, "Ground"); }
    ~GroundLayer() { engine::Layers::SetName(8, before); }
};

}  // namespace

TEST(EnemySpawner, BatchSizeIsDrawnFromLowerInclusiveToUpperExclusive) {
    struct Case {
        EnemySpawner::IntPair range;
        std::set<int> expected;
    };
    // The upper bound is left out, so (3, 6) gives 3, 4 or 5 and (1, 2) gives only 1. Equal bounds
    // are the special case: (4, 4) gives 4, not nothing.
    const Case cases[] = {{{3, 6}, {3, 4, 5}}, {{4, 4}, {4}}, {{0, 0}, {0}}, {{1, 2}, {1}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // The seeds are fixed, so a run repeats exactly, and forty draws are plenty to meet each
        // of at most three sizes.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            // Seeded before the scene is built, so that nothing drawn while it starts can vary
            // between runs.
            engine::Random::InitState(seed);
            SpawnerScene s;
            s.spawner->randomEnemiesToBeSpawned = c.range;
            s.spawner->autoRespawn = false;
            s.Run();
            seen.insert(s.Count());
            EXPECT_EQ(s.spawner->currentEnemiesSpawned(), s.Count());
        }
        EXPECT_EQ(seen, c.expected) << "range (" << c.range.x << ", " << c.range.y << ")";
    }
}

TEST(EnemySpawner, AddingTheSpawnerGivesItsObjectABoxVolume) {
    World world;
    GameObject* o = world.CreateGameObject("Spawner");
    // No box is added by hand: the component has to bring its own.
    o->AddComponent<EnemySpawner>();
    EXPECT_NE(o->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST(EnemySpawner, PlacesEachEnemyByItsSpawnMethod) {
    GroundLayer layers;
    struct Case {
        const char* name;
        Method method;
        float spawnerHeight;
        bool ground;
        float expectedY;
    };
    // The ground's top is at 0.5; the spawner's box reaches 1 above and below its centre.
    const Case cases[] = {
        {"random inside keeps the spawner's height", Method::RandomInsideSpawner, 3, true, 3},
        {"spawner height", Method::SpawnerYPos, 3, true, 3},
        {"ground ray lands on the ground", Method::GroundRaycast, 3, true, 0.5f},
        {"ground ray without ground stays at the spawner's height", Method::GroundRaycast, 3, false, 3},
        {"ground ray longer than 10 misses", Method::GroundRaycast, 11, true, 11},
    };
    for (const Case& c : cases) {
        engine::Random::InitState(7);
        SpawnerScene s;
        if (c.ground) {
            GameObject* ground = s.world.CreateGameObject("Ground");
            ground->SetLayer(8);
            // Centred on the origin, it spans 50 each way in x and z, so it lies under the whole
            // spawner. From height 3 the ray has 2.5 to fall; from 11 it has 10.5, more than its
            // reach of 10.
            ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        }
        // Away from the origin, so a point left in local space would fail. The bounds checked
        // below are 20 - 6 to 20 + 6 in x and -30 - 4 to -30 + 4 in z.
        s.spawnerObject->transform().SetPosition({20, c.spawnerHeight, -30});
        s.spawner->spawnMethodType = c.method;
        s.spawner->randomEnemiesToBeSpawned = {6, 6};
        s.spawner->autoRespawn = false;
        s.Run();
        ASSERT_EQ(s.Count(), 6) << c.name;
        for (GameObject* o : s.Alive()) {
            Vector3 p = o->transform().position();
            EXPECT_NEAR(p.y, c.expectedY, 1e-3) << c.name;
            EXPECT_GE(p.x, 14 - 1e-3) << c.name;
            EXPECT_LE(p.x, 26 + 1e-3) << c.name;
            EXPECT_GE(p.z, -34 - 1e-3) << c.name;
            EXPECT_LE(p.z, -26 + 1e-3) << c.name;
        }
    }
}

TEST(EnemySpawner, WithoutAutoRespawnSpawnsExactlyOneBatch) {
    for (Respawn policy : {Respawn::AfterAGivenTime, Respawn::EnemiesLeft}) {
        SpawnerScene s;
        s.spawner->randomEnemiesToBeSpawned = {3, 3};
        s.spawner->respawnMethodType = policy;
        // After Kill(3) nobody is left, which is below this threshold, so only the autoRespawn
        // switch holds the next batch back.
        s.spawner->respawnIfThereAreLessThan = 2;
        s.spawner->autoRespawn = false;
        s.Run();
        s.Kill(3);
        // Far longer than the waits involved, so a late batch would be seen too.
        s.world.RunFor(20, kDt);
        EXPECT_EQ(s.Count(), 0) << static_cast<int>(policy);
        EXPECT_EQ(s.spawner->currentStage(), 1);
    }
}

TEST(EnemySpawner, AfterAGivenTimeWaitsWholeSecondsThenTheRespawnDelay) {
    std::set<int> waits;  // in whole frames
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        SpawnerScene s;
        s.spawner->randomEnemiesToBeSpawned = {2, 2};
        // Drawn like the batch size, with the upper bound left out: 2, 3 or 4 seconds.
        s.spawner->respawnAfterTime = {2, 5};
        s.Run();
        ASSERT_EQ(s.Count(), 2);
        // This method only fills up what is missing, so with everyone dead the next batch shows as
        // a count above zero.
        s.Kill(2);
        // The dead leave the search once the world has stepped. That frame belongs to the wait, so
        // counting starts at 1.
        s.world.StepFrames(1, kDt);
        int frames = 1;
        // 600 frames are 10 s, above the longest wait of 4.5 s; the limit ends the loop if no
        // batch ever comes.
        while (s.Count() == 0 && frames < 600) {
            s.world.StepFrames(1, kDt);
            ++frames;
        }
        ASSERT_EQ(s.Count(), 2) << "seed " << seed;
        waits.insert(frames);
    }
    // 2, 3 or 4 s, never 5, then 0.5 s more: one frame of slack for the wait's own rounding.
    std::set<int> seconds;
    for (int f : waits) {
        // Takes off the fixed respawn delay: 150 frames are 2.5 s, which leaves a wait of 2 s.
        const float t = f * kDt - 0.5f;
        // Adding a half before the cast rounds to the nearest whole second, so 1.98 becomes 2 and
        // not 1.
        const int whole = static_cast<int>(t + 0.5f);
        EXPECT_NEAR(t, whole, 2 * kDt) << f;
        seconds.insert(whole);
    }
    EXPECT_EQ(seconds, (std::set<int>{2, 3, 4}));
}

TEST(EnemySpawner, AfterAGivenTimeOnlyTopsUpTheLivingCount) {
    SpawnerScene s;
    s.spawner->randomEnemiesToBeSpawned = {4, 4};
    s.spawner->respawnAfterTime = {1, 1};
    // A wait of 1 s plus the 0.5 s delay fits into three seconds, so at least one more batch has
    // come due.
    s.Run(3);
    EXPECT_EQ(s.Count(), 4);  // every later batch found four alive
    // The stage goes up even when a batch had nobody to add.
    EXPECT_GE(s.spawner->currentStage(), 2);
    s.Kill(3);
    s.world.RunFor(2, kDt);
    // One survivor and three new ones: the batch of four is cut down by those still alive.
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.spawner->currentEnemiesSpawned(), 4);
}

TEST(EnemySpawner, EnemiesLeftSendsAFullBatchBelowTheThreshold) {
    SpawnerScene s;
    s.spawner->randomEnemiesToBeSpawned = {3, 3};
    s.spawner->respawnMethodType = Respawn::EnemiesLeft;
    s.spawner->respawnIfThereAreLessThan = 2;
    s.Run(2);
    EXPECT_EQ(s.Count(), 3);
    s.Kill(1);
    s.world.RunFor(2, kDt);
    EXPECT_EQ(s.Count(), 2);  // two left is not fewer than two
    s.Kill(1);
    s.world.RunFor(2, kDt);
    EXPECT_EQ(s.Count(), 4);  // the survivor is no longer counted: a full batch of three came
    // The counter starts again with each full batch, so it says 3 while four enemies are in the
    // world.
    EXPECT_EQ(s.spawner->currentEnemiesSpawned(), 3);
    EXPECT_EQ(s.spawner->currentStage(), 2);
}

TEST(EnemySpawner, StagesSpawnsEachBatchAfterThePreviousIsWipedOutThenStops) {
    SpawnerScene s;
    s.spawner->randomEnemiesToBeSpawned = {2, 2};
    s.spawner->respawnMethodType = Respawn::Stages;
    s.spawner->stages = 3;
    s.spawner->autoRespawn = false;  // ignored for stages
    s.Run(2);
    // Starts with the first batch; each pass of the loop adds whatever came after a wipe-out, so 2
    // + 2 + 2 + 0 = 6.
    int total = s.Count();
    for (int stage = 1; stage <= 3; ++stage) {
        EXPECT_EQ(s.Count(), 2) << "stage " << stage;
        EXPECT_EQ(s.spawner->currentStage(), stage);
        s.Kill(1);
        // Two seconds are well over the 0.5 s delay, so a stage that started too early would show
        // here.
        s.world.RunFor(2, kDt);
        EXPECT_EQ(s.Count(), 1) << "one left holds the next stage";
        s.Kill(1);
        s.world.RunFor(2, kDt);
        total += s.Count();
    }
    EXPECT_EQ(total, 6);
    s.world.RunFor(10, kDt);
    EXPECT_EQ(s.Count(), 0);
}

TEST(EnemySpawner, ADeadSpawnersEnemiesStillDieSafely) {
    SpawnerScene s;
    s.spawner->randomEnemiesToBeSpawned = {3, 3};
    s.spawner->respawnMethodType = Respawn::Stages;
    s.Run();
    s.world.Destroy(s.spawnerObject);
    s.world.StepFrames(1, kDt);
    // These enemies were counted by a spawner that is now gone; their deaths must go through
    // without it.
    s.Kill(3);
    s.world.StepFrames(2, kDt);
    EXPECT_EQ(s.Count(), 0);
}

TEST(EnemySpawner, ReportsAuthoringThatCannotSpawnAtLoadAndThenDoesNothing) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("toBeRespawn": [], "randomEnemiesToBeSpawned": {"x": 2, "y": 3})", "field 'toBeRespawn' is empty"},
        {R"("toBeRespawn": [{"ref": "fighter"}], "randomEnemiesToBeSpawned": {"x": 5, "y": 2})",
         "field 'randomEnemiesToBeSpawned' (5, 2) is reversed"},
        {R"("toBeRespawn": [{"ref": "fighter"}], "randomEnemiesToBeSpawned": {"x": 2, "y": 3},
            "respawnAfterTime": {"x": 4, "y": 2})",
         "field 'respawnAfterTime' (4, 2) is reversed"},
    };
    for (const Case& c : cases) {
        World world;
        engine::LogCapture log;
        // The case's fields are spliced in right behind the component's type, so each fragment has
        // to be a list of JSON members with no outer braces.
        const std::string scene = std::string(R"({"objects": [
            {"id": "protos", "name": "Prototipos", "active": false, "children": [
                {"id": "fighter", "name": "Fighter", "tag": "Enemy", "components": [{"type": "Health"}]}]},
            {"id": "spawner", "name": "Calle", "components": [{"type": "BoxCollider", "size": [4, 2, 4]},
                {"type": "EnemySpawner", )") + c.fields + "}]}]}";
        engine::LoadResult r = engine::SceneLoader(world).LoadSceneText(scene, "content/scenes/T.json");
        // Such a set-up doesn't fail the load: it is logged as an error and the spawner stays
        // idle.
        ASSERT_TRUE(r) << r.error;
        EXPECT_TRUE(log.Contains(std::string("EnemySpawner on 'Calle': ") + c.message)) << c.message;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.message;
        // Ten seconds of play check that the spawner neither spawns nor logs the same error again.
        world.RunFor(10, kDt);
        EXPECT_TRUE(world.FindGameObjectsWithTag("Enemy").empty()) << c.message;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "reported once: " << c.message;
    }
}

TEST(EnemySpawner, AnEmptyListWithABatchOfZeroIsFine) {
    engine::LogCapture log;
    SpawnerScene s;
    // The batch range keeps its default here, so an empty list asks for nothing that can't be had.
    s.spawner->toBeRespawn.clear();
    s.Run(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(s.spawner->misconfigured());
}

TEST(EnemySpawner, CountsItsEnemiesDownThroughTheirDeathEventOnly) {
    SpawnerScene s;
    // Added to the prototype, so each copy carries an enemy component with a death event of its
    // own.
    s.fighter->AddComponent<spawntest::StandingEnemy>();
    s.spawner->randomEnemiesToBeSpawned = {2, 2};
    s.spawner->respawnMethodType = Respawn::Stages;
    s.spawner->stages = 2;
    s.Run();
    std::vector<GameObject*> first = s.Alive();
    ASSERT_EQ(first.size(), 2u);
    first[0]->GetComponent<Health>()->ReduceLife(1000);
    // The count falls during the blow itself; no frame is stepped in between.
    EXPECT_EQ(s.spawner->currentEnemiesSpawned(), 1);
    // One that leaves without dying, the way a flight ends, is never counted down.
    s.world.Destroy(first[1]);
    s.world.RunFor(10, kDt);
    EXPECT_EQ(s.spawner->currentEnemiesSpawned(), 1);
    // Stages wait for a count of zero. The enemy that left still counts as one, so the second
    // stage doesn't begin.
    EXPECT_EQ(s.spawner->currentStage(), 1);
}


TEST(EnemySpawner, ASpawnerThatCopiesItsOwnObjectIsRefusedAtLoad) {
    World world;
    engine::LogCapture log;
    // The template reference names the id of the very object that holds the spawner.
    const std::string scene = R"({"objects": [
        {"id": "spawner", "name": "Calle", "components": [{"type": "BoxCollider", "size": [4, 2, 4]},
            {"type": "EnemySpawner", "toBeRespawn": [{"ref": "spawner"}], "randomEnemiesToBeSpawned": {"x": 2, "y": 3}}]}]})";
    engine::LoadResult r = engine::SceneLoader(world).LoadSceneText(scene, "content/scenes/T.json");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("content/scenes/T.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("field \"toBeRespawn\" item 0: the template 'Calle' holds the spawner itself"), std::string::npos)
        << r.error;
    // A refused scene must leave nothing half-built behind in the world.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(EnemySpawner, ATemplateFileWhoseCopiesSpawnCopiesIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that share the temporary folder out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("pb-spawner-" + std::to_string(::getpid()));
    fs::create_directories(root / "templates");
    // A spawns B and B spawns A: each copy brings a spawner that copies the other again.
    const char* spawnerOf = R"({"name": "%s", "components": [{"type": "BoxCollider", "size": [4, 2, 4]},
        {"type": "EnemySpawner", "toBeRespawn": [{"template": "templates/%s.json"}], "randomEnemiesToBeSpawned": {"x": 1, "y": 2}}]})";
    // Writes A pointing to B, B pointing to A, and Self pointing to itself, so both the loop of
    // two and the loop of one are covered.
    for (auto [self, other] : {std::pair{"A", "B"}, std::pair{"B", "A"}, std::pair{"Self", "Self"}}) {
        char text[512];
        std::snprintf(text, sizeof text, spawnerOf, self, other);
        std::ofstream(root / "templates" / (std::string(self) + ".json")) << text;
    }
    // The content root is shared by the whole process, so it is kept here and put back at the end.
    const fs::path before = engine::ContentPath::Root();
    engine::ContentPath::SetRoot(root);
    // Cleared after the switch, so the templates are read from the new folder, and once more at
    // the end, so they don't reach later tests.
    engine::TemplateFile::ClearCache();
    for (const char* name : {"A", "Self"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        std::string error;
        EXPECT_EQ(engine::TemplateFile::Load(std::string("templates/") + name + ".json", &error), nullptr);
        EXPECT_NE(error.find("spawns copies of itself through its own spawners"), std::string::npos) << error;
        World world;
        const std::string scene = std::string(R"({"objects": [{"name": "Calle", "components": [{"type": "EnemySpawner",
            "toBeRespawn": [{"template": "templates/)") + name + R"(.json"}], "randomEnemiesToBeSpawned": {"x": 1, "y": 2}}]}]})";
        // The same template must also be refused when a scene brings it in, not only when it is
        // loaded directly.
        EXPECT_FALSE(engine::SceneLoader(world).LoadSceneText(scene, "content/scenes/T.json"));
    }
    engine::ContentPath::SetRoot(before);
    engine::TemplateFile::ClearCache();
    fs::remove_all(root);
}

TEST(EnemySpawner, AtRunTimeASpawnerNeverCopiesAnObjectThatHoldsIt) {
    // Built in code, so no loader checked it: a 3-second play once grew without bound.
    engine::LogCapture log;
    SpawnerScene s;
    s.spawnerObject->SetTag("Enemy");
    s.spawner->toBeRespawn = {engine::TemplateRef(s.spawnerObject)};
    s.spawner->randomEnemiesToBeSpawned = {2, 3};
    // Taken before the spawner wakes; an equal count after three seconds means that not a single
    // copy was made.
    const size_t objects = s.world.objectCount();
    s.Run(3);
    EXPECT_EQ(s.world.objectCount(), objects);
    EXPECT_TRUE(s.spawner->misconfigured());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("EnemySpawner on 'Spawner': field \"toBeRespawn\" item 0: the template 'Spawner' holds the spawner itself"));

    // A prototype changed after the start to hold a spawner copying it is caught before the copy.
    SpawnerScene t;
    // Gives exactly one enemy, as 2 is left out. The spawner has thus started properly before its
    // prototype is changed.
    t.spawner->randomEnemiesToBeSpawned = {1, 2};
    t.Run();
    ASSERT_EQ(t.Count(), 1);
    auto* inner = t.world.CreateGameObject("Inner", t.fighter);
    inner->AddComponent<EnemySpawner>()->toBeRespawn = {engine::TemplateRef(t.fighter)};
    t.Kill(1);
    // Leaves time for a next batch, so the check made just before copying is what keeps the count
    // at zero.
    t.world.RunFor(5, kDt);
    EXPECT_EQ(t.Count(), 0) << "no copy of a fighter that would copy itself";
    EXPECT_TRUE(log.Contains("EnemySpawner on 'Spawner': the template 'Fighter' holds a spawner that copies its own object"));
}

TEST(EnemySpawner, ACopySpawnedOntoSomethingDoesNotThrowIt) {
    // A kinematic copy jumped from its prototype's place to the spawn point in one step, and the
    // physics took that jump as its speed: the player standing there was thrown at 600 m/s through
    // the arena's wall and fell for ever.
    SpawnerScene s;
    auto* fighterBody = s.fighter->AddComponent<engine::Rigidbody>();
    fighterBody->SetIsKinematic(true);
    fighterBody->SetUseGravity(false);
    s.fighter->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
    // Ten units from the spawn point: covered in one frame of 1/60 s, that jump would read as 600
    // units per second.
    s.fighter->transform().SetPosition({-10, 0.9f, 0});
    s.spawnerObject->transform().SetPosition({0, 0.9f, 0});
    // Shrunk almost to a point, so the copy lands at the spawner's centre and is sure to overlap
    // the player. Half widths of 0.4 and 0.3 add up to 0.7, but the centres are only 0.3 apart.
    s.spawnerObject->GetComponent<engine::BoxCollider>()->SetSize({0.01f, 0.01f, 0.01f});
    s.spawner->randomEnemiesToBeSpawned = {1, 2};
    s.spawner->autoRespawn = false;

    GameObject* ground = s.world.CreateGameObject("Ground");
    // Puts the ground's top at 0, so bodies 1.8 high and centred at 0.9 stand right on it.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    GameObject* player = s.world.CreateGameObject("Player");
    player->transform().SetPosition({0.3f, 0.9f, 0});
    auto* body = player->AddComponent<engine::Rigidbody>();
    body->SetMass(70);
    player->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    // Lets the player settle while the spawner is still inactive, so the speeds measured later
    // come from the copy.
    s.world.StepFrames(5, kDt);

    float fastest = 0;
    s.spawnerObject->SetActive(true);
    for (int i = 0; i < 30; ++i) {
        s.world.StepFrames(1, kDt);
        // Keeps the peak over half a second, because a throw could be over before the last frame.
        fastest = std::max(fastest, glm::length(body->velocity()));
    }
    ASSERT_EQ(s.Count(), 1);
    // The overlap has to be resolved somehow, so some speed is allowed; the limit only rules out
    // one taken from the jump.
    EXPECT_LT(fastest, 20.0f) << "pushed aside, not thrown";
    EXPECT_LT(glm::length(player->transform().position()), 5.0f);
}
