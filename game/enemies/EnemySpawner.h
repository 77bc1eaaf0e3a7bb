#pragma once

// Spawning needs the physics (the box volume, the ground ray) and the template copies of the data
// layer; until both are in the build it compiles to nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/BoxCollider.h"

namespace DefaultNamespace {

// Spawns enemies in batches at random points of its box volume and counts the living ones through
// their death event, to know when the next batch is due.
class EnemySpawner : public engine::Behaviour {
    PB_COMPONENT(EnemySpawner)
public:
    enum class SpawnMethodType : int32_t { RandomInsideSpawner = 0, SpawnerYPos = 1, GroundRaycast = 2 };
    friend PB_ENUM_NAMES(SpawnMethodType, "RandomInsideSpawner", "SpawnerYPos", "GroundRaycast")
    enum class RespawnMethodType : int32_t { AfterAGivenTime = 0, EnemiesLeft = 1, Stages = 2 };
    friend PB_ENUM_NAMES(RespawnMethodType, "AfterAGivenTime", "EnemiesLeft", "Stages")

    // A pair of whole numbers, authored as {"x": 3, "y": 6}: a draw takes x inclusive to y exclusive.
    struct IntPair {
        int32_t x = 0;
        int32_t y = 0;
        void Describe(engine::Fields& f) {
            f.Field("x", x);
            f.Field("y", y);
        }
    };

    static constexpr float kGroundRayLength = 10;

    int32_t currentEnemiesSpawned() const { return currentEnemiesSpawned_; }
    int32_t currentStage() const { return currentStage_; }
    // The authored values would make a spawn fail; the spawner then does nothing.
    bool misconfigured() const { return misconfigured_; }

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void HashState(engine::StateHasher& h) const override;

    // Authored fields, public so scenes built in code can set them.
    std::vector<engine::TemplateRef> toBeRespawn;
    IntPair randomEnemiesToBeSpawned{0, 0};
    bool autoRespawn = true;
    float timeToRespawnAgain = 0.1f;
    SpawnMethodType spawnMethodType = SpawnMethodType::RandomInsideSpawner;
    RespawnMethodType respawnMethodType = RespawnMethodType::AfterAGivenTime;
    IntPair respawnAfterTime{1, 1};
    int32_t respawnIfThereAreLessThan = 2;
    int32_t stages = 3;

private:
    engine::Routine SpawnRoutine();
    // The problems of the authored values, one line each; empty when a spawn can go ahead.
    std::vector<std::string> Problems() const;
    // Why copying `t` would run away: a template holding this spawner, or one whose copies spawn
    // copies of it again; none when it is safe to copy.
    std::optional<std::string> SelfSpawn(const engine::TemplateRef& t) const;
    std::optional<std::string> SelfSpawnProblem() const;
    bool SpawnOne();
    engine::Vector3 GroundPoint(const engine::Vector3& point) const;
    void Result_OnDeath(engine::Handle enemy);
    std::string HandlerKey() const;

    int32_t currentEnemiesSpawned_ = 0;
    int32_t currentStage_ = 0;
    std::map<SpawnMethodType, std::function<void(engine::GameObject&, const engine::Vector3&)>> enemyDict;
    engine::Ref<engine::BoxCollider> boxCollider;
    bool misconfigured_ = false;
    bool reported_ = false;
    // The copies whose death is still counted, to take the handlers off them when the spawner goes.
    std::vector<engine::Ref<engine::Component>> counted_;
};

}  // namespace DefaultNamespace

