/*
 * Runs a WaveManager at 60 steps a second and checks how large the waves are, when enemies appear
 * and what ends the game. WaveScene builds the hierarchy with the manager's object switched off,
 * so a test can still change its fields; the run begins when the test activates that object. From
 * there enemies are observed through the "Enemy" tag: Count reads them, WaitForWave steps until
 * their number settles, and KillAll clears them so that the manager can move on.
 */
#include "game/enemies/WaveManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using engine::GameObject;
using engine::World;

namespace {

constexpr float kDt = 1.0f / 60;

struct WaveScene {
    World world;
    GameObject* prototypes = world.CreateGameObject("Prototipos");
    GameObject* zombie = world.CreateGameObject("Zombie", prototypes);
    GameObject* gate = world.CreateGameObject("Puerta_Cementerio");
    GameObject* helicopter = world.CreateGameObject("Helicoptero_Rescate");
    GameObject* managerObject = world.CreateGameObject("Oleadas");
    WaveManager* manager = nullptr;

    // The manager's object is made inactive before the component is added, so template, spawn
    // point and marker are in place when it first becomes active. The zombie carries the "Enemy"
    // tag too, but sits under an inactive parent; the checks for a count of 0 depend on it not
    // being found.
    WaveScene() {
        prototypes->SetActive(false);
        zombie->SetTag("Enemy");
        gate->transform().SetPosition({-24, 0, -24});
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<WaveManager>();
        manager->enemyTemplates = {engine::TemplateRef(zombie)};
        manager->spawnPoint = &gate->transform();
        manager->helicoptero = helicopter;
    }
    int Count() const { return static_cast<int>(world.FindGameObjectsWithTag("Enemy").size()); }
    void KillAll() {
        for (GameObject* o : world.FindGameObjectsWithTag("Enemy")) world.Destroy(o);
    }
    // Runs until the wave in progress is fully out (no spawn for 1.5 s) and gives its size.
    int WaitForWave() {
        int last = Count();
        double quiet = 0;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            world.StepFrames(1, kDt);
            int now = Count();
            // Enemies come a second apart, so 1.5 s without a change can't be a gap inside a wave.
            // Asking for now > 0 keeps the pause before a wave, when the count rests at 0, from
            // passing for a finished one.
            quiet = now == last && now > 0 ? quiet + kDt : 0;
            last = now;
            if (quiet >= 1.5) return now;
        }
        // Given up after 120 simulated seconds. A wave of 50 needs about 5 + 49 + 1.5 s, so it
        // fits well within that.
        return -1;
    }
};

}  // namespace

TEST(WaveManager, WavesGrowByFiveUpToFiftyWhileTheMarkerStands) {
    WaveScene s;
    s.managerObject->SetActive(true);
    std::vector<int> sizes;
    for (int wave = 0; wave < 12; ++wave) {
        sizes.push_back(s.WaitForWave());
        s.KillAll();
    }
    EXPECT_EQ(sizes, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 50, 50}));
    // No frame runs after the last KillAll, so the manager hasn't yet seen wave 12 cleared and its
    // number hasn't moved on.
    EXPECT_EQ(s.manager->currentWave(), 12);
}

TEST(WaveManager, SpawnsAtThePointOneEnemyASecondAfterFiveQuietSeconds) {
    WaveScene s;
    s.managerObject->SetActive(true);
    s.world.RunFor(4.9, kDt);
    EXPECT_EQ(s.Count(), 0);
    s.world.RunFor(0.2, kDt);
    EXPECT_EQ(s.Count(), 1);
    s.world.RunFor(1.0, kDt);
    EXPECT_EQ(s.Count(), 2);
    for (GameObject* o : s.world.FindGameObjectsWithTag("Enemy")) {
        EXPECT_FLOAT_EQ(o->transform().position().x, -24);
        EXPECT_FLOAT_EQ(o->transform().position().z, -24);
    }
}

TEST(WaveManager, TheNextWaveWaitsForTheLastEnemyAndFiveSecondsMore) {
    WaveScene s;
    s.managerObject->SetActive(true);
    ASSERT_EQ(s.WaitForWave(), 5);
    s.world.RunFor(10, kDt);
    EXPECT_EQ(s.Count(), 5);  // nothing new while one is left
    s.KillAll();
    s.world.RunFor(4.9, kDt);
    EXPECT_EQ(s.Count(), 0);
    s.world.RunFor(0.3, kDt);
    EXPECT_EQ(s.Count(), 1);
}

TEST(WaveManager, EndsAfterTheClearedWaveOnceTheMarkerIsGone) {
    engine::LogCapture log;
    WaveScene s;
    s.managerObject->SetActive(true);
    ASSERT_EQ(s.WaitForWave(), 5);
    s.world.Destroy(s.helicopter);
    s.world.RunFor(3, kDt);
    EXPECT_FALSE(log.Contains("Fin del juego"));  // tested only once a wave is cleared
    s.KillAll();
    s.world.RunFor(30, kDt);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(log.Contains("¡El jugador colisionó con el helicóptero! Fin del juego."));
    // The number has moved on to 2 although no second wave is sent.
    EXPECT_EQ(s.manager->currentWave(), 2);
}

TEST(WaveManager, MissingTemplatesOrPointAreReportedAndSendNothing) {
    for (int which = 0; which < 2; ++which) {
        engine::LogCapture log;
        WaveScene s;
        // The field is emptied while the manager's object is still inactive, so activation meets
        // the bad setup. The 8 s that follow outlast the five quiet seconds before a first enemy.
        if (which == 0) s.manager->enemyTemplates.clear();
        else s.manager->spawnPoint = nullptr;
        s.managerObject->SetActive(true);
        s.world.RunFor(8, kDt);
        EXPECT_EQ(s.Count(), 0);
        EXPECT_TRUE(log.Contains(which == 0 ? "field 'enemyTemplates' is empty" : "field 'spawnPoint' is not set"));
        EXPECT_TRUE(s.manager->misconfigured());
    }
}

