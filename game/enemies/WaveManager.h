#pragma once


#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"

// Ever larger waves of enemies from one point, each after the previous one is cleared, until the
// helicopter marker is gone.
class WaveManager : public engine::Behaviour {
    PB_COMPONENT(WaveManager)
public:
    std::vector<engine::TemplateRef> enemyTemplates;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::GameObject> helicoptero;  // the marker whose removal ends the waves

    static constexpr int32_t kMaxEnemiesPerWave = 50;
    static constexpr int32_t kWaveGrowth = 5;
    static constexpr float kTimeBetweenWaves = 5;
    static constexpr float kTimeBetweenEnemies = 1;

    int32_t currentWave() const { return currentWave_; }
    int32_t enemiesPerWave() const { return enemiesPerWave_; }
    bool misconfigured() const { return misconfigured_; }

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void HashState(engine::StateHasher& h) const override;

private:
    engine::Routine WaveRoutine();
    bool AnyEnemyLeft() const;

    int32_t currentWave_ = 1;
    int32_t enemiesPerWave_ = 5;
    int32_t maxEnemiesPerWave_ = kMaxEnemiesPerWave;
    float timeBetweenWaves_ = kTimeBetweenWaves;
    float timeBetweenEnemies_ = kTimeBetweenEnemies;
    bool misconfigured_ = false;
    bool reported_ = false;
};

