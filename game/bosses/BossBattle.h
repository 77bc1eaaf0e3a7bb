#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/MathTypes.h"
#include "engine/routines/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "game/bosses/BossBase.h"
#include "game/core/TaskCancellationSource.h"
#include "game/flow/GameEnding.h"
#include "game/player/Player.h"

namespace DefaultNamespace {

// The fight's rules. Each heal of the boss sends in a random number of reinforcements, one at a
// time at random spawn points; when all have been sent and none is left the heal stops. The boss's
// death kills the reinforcements left and ends the level: at once on levels 1 to 4, and on the last
// level after the dead boss has walked a closing route and the closing video has played.
class BossBattle : public engine::Behaviour {
    PB_COMPONENT(BossBattle)
public:
    static constexpr float kReinforcementRange = 100;
    static constexpr float kKillDamage = 9999;
    static constexpr float kArrivalDistance = 1.5f;
    // A route point the boss cannot reach is given up after it has stood still this long.
    static constexpr float kStuckSeconds = 3;

    std::vector<engine::TemplateRef> enemiesToBattleTemplate;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<BossBase> boss;
    engine::Ref<Script::Player> player;
    engine::Ref<GameEnding> gameEnding;
    engine::Vector2 randomEnemiesQuantity{4, 7};
    engine::Vector2 randomTimeBetweenEnemies{1, 3};
    bool isLastLevel = false;
    std::vector<engine::Ref<engine::Transform>> pointsToGo;
    engine::Ref<engine::AudioSource> generalAudioSource;
    engine::Ref<engine::CanvasGroup> canvasGroupMovie;
    engine::Ref<engine::VideoPlayer> videoPlayerMovie;

    void Describe(engine::Fields& f) override;
    // Reports an empty list of reinforcements or spawn points (a heal then sends in nobody).
    void OnValidate() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SkipVideo() { skipVideo = true; }

    int reinforcementsAlive() const { return currentEnemiesSpawned; }
    bool sendingIn() const { return isSpawing; }
    bool bossDead() const { return bossIsDead; }
    const std::vector<engine::Ref<Enemies::Enemy>>& reinforcements() const { return enemies; }
    bool levelFinished() const { return finished_; }

private:
    void Boss_OnHeal();
    void Boss_OnDeath(Enemies::Enemy& deadBoss);
    void EnemySpawned_OnDeath(Enemies::Enemy& thisEnemy);
    // One reinforcement fewer; the last one gone, with all sent in, ends the heal.
    void ReinforcementGone();
    engine::Task SpawnEnemies();
    engine::Task GoToFinish();
    void EndLevel();

    int currentEnemiesSpawned = 0;
    int lastSpawnPoint = 0;
    bool isSpawing = false;
    bool bossIsDead = false;
    std::vector<engine::Ref<Enemies::Enemy>> enemies;
    Core::TaskCancellationSource cancellationSource;
    bool skipVideo = false;
    bool finished_ = false;
};

}  // namespace DefaultNamespace
