/*
 * Sends waves from a single coroutine: wait, spawn the enemies one by one, wait until no object
 * tagged Enemy is left, then raise the wave number and size. Start checks the setup first and
 * launches nothing if a needed field is missing. The loop ends when the helicopter reference is
 * found empty after a cleared wave, or as soon as a spawn fails.
 */
#include "game/enemies/WaveManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/routines/Wait.h"

PB_REGISTER_COMPONENT(WaveManager)

void WaveManager::Describe(engine::Fields& f) {
    f.Field("enemyTemplates", enemyTemplates);
    f.Field("spawnPoint", spawnPoint);
    f.Field("helicoptero", helicoptero);
}

void WaveManager::OnValidate() {
    std::vector<std::string> problems;
    if (enemyTemplates.empty()) problems.push_back("field 'enemyTemplates' is empty");
    else if (std::any_of(enemyTemplates.begin(), enemyTemplates.end(), [](auto& t) { return t.IsNull(); }))
        problems.push_back("field 'enemyTemplates' has an entry that names no template");
    if (!spawnPoint) problems.push_back("field 'spawnPoint' is not set");
    misconfigured_ = !problems.empty();
    // The misconfigured flag is refreshed on every call, but the errors are logged only the first
    // time there are some. Start validates again, so without this they could appear twice.
    if (reported_) return;
    reported_ = misconfigured_;
    for (const auto& p : problems)
        engine::Log::Error("WaveManager on '" + gameObject().name() + "': " + p + "; no wave is sent");
}

void WaveManager::Start() {
    OnValidate();  // objects built in code never went through the loader
    if (misconfigured_) return;
    StartRoutine(WaveRoutine());
}

// The search covers the whole world, so a tagged enemy that this component did not spawn also
// holds back the next wave.
bool WaveManager::AnyEnemyLeft() const { return world().FindWithTag("Enemy") != nullptr; }

engine::Routine WaveManager::WaveRoutine() {
    while (true) {
        co_await engine::Seconds(timeBetweenWaves_);
        for (int32_t i = 0; i < enemiesPerWave_; ++i) {
            engine::Transform* point = spawnPoint.Get();
            // The template is drawn anew for each enemy, so one wave can mix kinds. Start has
            // already refused an empty list.
            const auto& chosen = enemyTemplates[engine::Random::Range(0, static_cast<int>(enemyTemplates.size()))];
            if (!point || !engine::Instantiate(world(), chosen, point->position(), engine::Quaternion(1, 0, 0, 0))) {
                engine::Log::Error("WaveManager on '" + gameObject().name() +
                                   "': field 'spawnPoint' or 'enemyTemplates' is gone; the waves stop");
                co_return;
            }
            // The pause also follows the last enemy, so a wave of five spends five seconds here
            // before the clear check begins.
            co_await engine::Seconds(timeBetweenEnemies_);
        }
        co_await engine::Until([this] { return !AnyEnemyLeft(); });
        currentWave_ += 1;
        // Sizes run 5, 10, 15 and so on, reach 50 after nine cleared waves and stay there.
        enemiesPerWave_ = std::min(enemiesPerWave_ + kWaveGrowth, maxEnemiesPerWave_);
        // The marker is looked at only between waves, so removing it in the middle of one lets
        // that wave finish. The wave number has already gone up by then.
        if (!helicoptero) {
            engine::Log::Info("¡El jugador colisionó con el helicóptero! Fin del juego.");
            co_return;
        }
    }
}

void WaveManager::HashState(engine::StateHasher& h) const {
    h.Add(static_cast<int64_t>(currentWave_));
    h.Add(static_cast<int64_t>(enemiesPerWave_));
}

