/*
 * Ties a boss to the reinforcements that arrive while it heals, and carries its death through to
 * the end of the level. OnHeal starts SpawnEnemies, which sends enemies in one by one; those that
 * die and those that vanish both end in ReinforcementGone, which stops the heal once none is left.
 * Boss_OnDeath sets bossIsDead, which shuts off spawning and counting, and then goes to EndLevel
 * directly or, on the last level, through the walk and movie of GoToFinish.
 */
#include "game/bosses/BossBattle.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/bosses/BossFinalLevel.h"
#include "game/core/EnumerableExtension.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossBattle)

void BossBattle::Describe(engine::Fields& f) {
    f.Field("enemiesToBattleTemplate", enemiesToBattleTemplate);
    f.Field("spawnPoints", spawnPoints);
    f.Field("boss", boss);
    f.Field("player", player);
    f.Field("gameEnding", gameEnding);
    f.Field("randomEnemiesQuantity", randomEnemiesQuantity);
    f.Field("randomTimeBetweenEnemies", randomTimeBetweenEnemies);
    f.Field("isLastLevel", isLastLevel);
    f.Field("pointsToGo", pointsToGo);
    f.Field("generalAudioSource", generalAudioSource);
    f.Field("canvasGroupMovie", canvasGroupMovie);
    f.Field("videoPlayerMovie", videoPlayerMovie);
    f.Method("SkipVideo", &BossBattle::SkipVideo);
}

void BossBattle::OnValidate() {
    const std::string where = "BossBattle on \"" + gameObject().name() + "\": field ";
    if (enemiesToBattleTemplate.empty())
        engine::Log::Error(where + "\"enemiesToBattleTemplate\" is empty; a heal sends in no reinforcements");
    if (spawnPoints.empty()) engine::Log::Error(where + "\"spawnPoints\" is empty; a heal sends in no reinforcements");
    // The last level is exempt here because its ending also involves the walk and the movie, which
    // run without a gameEnding.
    if (!gameEnding && !isLastLevel) engine::Log::Error(where + "\"gameEnding\" is not set; the boss's death cannot end the level");
}

void BossBattle::Awake() {
    if (auto* b = boss.Get()) {
        b->OnHeal.Add(this, &BossBattle::Boss_OnHeal);
        b->OnDeath.Add(this, &BossBattle::Boss_OnDeath);
    }
}

void BossBattle::OnDestroy() {
    cancellationSource.Destroy();
    if (auto* b = boss.Get()) {
        b->OnHeal.Remove(this, &BossBattle::Boss_OnHeal);
        b->OnDeath.Remove(this, &BossBattle::Boss_OnDeath);
    }
}

void BossBattle::Boss_OnHeal() {
    // A heal raised after the death sends nobody in.
    if (bossIsDead) return;
    cancellationSource.CreateCancellationSource();
    SpawnEnemies().Forget();
}

engine::Task BossBattle::SpawnEnemies() {
    isSpawing = true;
    // A second heal's period replaces this one without cancelling it, so the boss's death would
    // stop only the latest routine: each routine also looks for the death after every wait.
    engine::CancellationToken token = cancellationSource;
    // q is a float and the loop runs while it is above i, so a fraction counts as one more turn:
    // 2.5 gives three turns, 2 gives two, and zero or less gives none. A turn that is skipped
    // below is used up and not repeated.
    float q = engine::Random::Range(randomEnemiesQuantity.x, randomEnemiesQuantity.y);
    for (int i = 0; q > static_cast<float>(i); ++i) {
        float wait = engine::Random::Range(randomTimeBetweenEnemies.x, randomTimeBetweenEnemies.y);
        // The wait comes before the spawn, so even the first reinforcement arrives some time after
        // the heal begins.
        co_await engine::Delay(wait, token);
        if (bossIsDead) co_return;
        // Reported at load; a battle without reinforcements or places for them sends nobody.
        if (enemiesToBattleTemplate.empty() || spawnPoints.empty()) continue;
        engine::TemplateRef source = EnumerableExtension::RandomElement(enemiesToBattleTemplate);
        engine::Ref<engine::Transform> point = EnumerableExtension::RandomElement(spawnPoints, lastSpawnPoint);
        engine::Transform* at = point.Get();
        if (!source || !at) continue;
        engine::GameObject* copy =
            engine::Instantiate(world(), source, at->position(), at->rotation(), &at->gameObject());
        Enemies::Enemy* enemy = copy ? copy->GetComponent<Enemies::Enemy>() : nullptr;
        if (!enemy) {
            if (copy) engine::Log::Error("BossBattle on \"" + gameObject().name() +
                                         "\": a reinforcement template carries no enemy; it is removed");
            // An object without an enemy could never die or be counted, so it is not left in the
            // scene.
            if (copy) world().Destroy(copy);
            continue;
        }
        // Subscribed before the enemy is counted, so a counted enemy's death is reported to
        // EnemySpawned_OnDeath.
        enemy->OnDeath.Add(this, &BossBattle::EnemySpawned_OnDeath);
        enemy->attackDetectionRange = kReinforcementRange;
        if (auto* trigger = enemy->detectionTrigger.Get()) trigger->ChangeRange(kReinforcementRange);
        // The copy is a child of the spawn point, so local zero is the point itself. SetPosition
        // then gets the resulting world position, which is why it has to come second.
        copy->transform().SetLocalPosition(engine::Vec3::Zero);
        enemy->SetPosition(copy->transform().position());
        // The list and the counter grow together: the list lets Update notice an enemy that
        // vanished, the counter decides when the heal stops.
        enemies.emplace_back(enemy);
        ++currentEnemiesSpawned;
    }
    isSpawing = false;
}

void BossBattle::EnemySpawned_OnDeath(Enemies::Enemy& thisEnemy) {
    if (bossIsDead) return;
    // Taken off the list at the death, so that Update does not count the same enemy a second time
    // once its object is gone and its reference turns null.
    std::erase_if(enemies, [&](const engine::Ref<Enemies::Enemy>& e) { return e.Get() == &thisEnemy; });
    thisEnemy.OnDeath.Remove(this, &BossBattle::EnemySpawned_OnDeath);
    ReinforcementGone();
}

void BossBattle::ReinforcementGone() {
    --currentEnemiesSpawned;
    // While spawning is still under way, a moment with no living reinforcement does not end the
    // heal, because more are due.
    if (currentEnemiesSpawned <= 0 && !isSpawing)
        if (auto* b = boss.Get()) b->StopHeal();
}

// A reinforcement removed without dying (it fled, or something else took it out of the scene)
// raises no death; it is gone all the same, and counts as such.
void BossBattle::Update() {
    if (bossIsDead) return;
    const size_t before = enemies.size();
    std::erase_if(enemies, [](const engine::Ref<Enemies::Enemy>& e) { return e.IsNull(); });
    // ReinforcementGone runs once for each lost reference, so two enemies that vanish in the same
    // frame lower the counter by two.
    for (size_t gone = before - enemies.size(); gone > 0; --gone) ReinforcementGone();
}

void BossBattle::Boss_OnDeath(Enemies::Enemy& deadBoss) {
    deadBoss.OnDeath.Remove(this, &BossBattle::Boss_OnDeath);
    // Set before the reinforcements are struck down: EnemySpawned_OnDeath then returns at once, so
    // their deaths neither change the list nor try to stop the heal of a dead boss.
    bossIsDead = true;
    engine::Ref<engine::GameObject> causer;
    if (auto* p = player.Get()) causer = &p->gameObject();
    // The damage is dealt from a copy, so whatever a death sets off cannot disturb this loop by
    // changing the member list.
    std::vector<engine::Ref<Enemies::Enemy>> left = enemies;
    for (auto& ref : left)
        if (Enemies::Enemy* e = ref.Get()) e->TakeDamage(kKillDamage, causer);
    // Ends a spawn routine that is still in its delay. GoToFinish waits without a token, so this
    // does not touch it.
    cancellationSource.Destroy();
    if (!isLastLevel) EndLevel();
    else GoToFinish().Forget();
}

void BossBattle::EndLevel() {
    finished_ = true;
    if (auto* ending = gameEnding.Get()) ending->FinishGame();
    else engine::Log::Error("BossBattle on \"" + gameObject().name() + "\": no gameEnding to end the level");
}

engine::Task BossBattle::GoToFinish() {
    if (auto* ending = gameEnding.Get()) ending->PreSaveLastGame();
    // Asked for before the walk, which gives the movie the length of the walk to get ready.
    if (auto* video = videoPlayerMovie.Get()) video->Prepare();
    BossBase* b = boss.Get();
    // The cast gives null for another kind of boss and also for a missing one, so the rocket is
    // detached only from a BossFinalLevel that has one. The direction passed is the reverse of the
    // way the boss faces.
    if (auto* finalBoss = dynamic_cast<BossFinalLevel*>(b))
        if (auto* rocket = finalBoss->rocketWeapon.Get())
            rocket->DetachRocket(-engine::Vec3::Normalized(finalBoss->transform().forward())).Forget();

    engine::Ref<BossBase> bossRef(b);
    for (auto& pointRef : pointsToGo) {
        engine::Transform* point = pointRef.Get();
        // A boss that is gone skips the remaining points, and the movie follows directly.
        if (!point || !bossRef) continue;
        const engine::Vector3 goal = point->position();
        if (auto* a = bossRef->navigationAgent()) a->SetDestination(goal);
        // The boss walks until it is within 1.5 of the point; one it cannot reach is given up once
        // it has stood still for a while, so the level always ends.
        float still = 0;
        // The predicate outlives this statement but not the loop pass: the references it captures
        // point to locals that the suspended coroutine keeps alive. A boss destroyed on the way
        // counts as arrived.
        auto arrived = [&, bossRef] {
            BossBase* walker = bossRef.Get();
            if (!walker) return true;
            if (engine::Vec3::Distance(walker->transform().position(), goal) < kArrivalDistance) return true;
            engine::NavMeshAgent* a = walker->navigationAgent();
            bool moving = a && a->isOnNavMesh() && glm::length(a->velocity()) > 0.05f;
            // Only unbroken standing adds up, since one moving frame sets it back to 0. A speed of
            // 0.05 or less, a missing agent or one off the mesh counts as standing.
            still = moving ? 0 : still + world().time().deltaTime;
            return still >= kStuckSeconds;
        };
        co_await engine::WaitUntil(arrived);
    }

    // Reset after the walk, so a skip requested before the movie is on screen does not cut it
    // short.
    skipVideo = false;
    if (auto* music = generalAudioSource.Get()) music->Stop();
    if (auto* p = player.Get()) p->StopPlayer(true);
    if (auto* canvas = canvasGroupMovie.Get()) {
        canvas->SetAlpha(1);
        canvas->SetInteractable(true);
        canvas->SetBlocksRaycasts(true);
    }
    // Stays 0 without a player or a clip, and the first check then ends the wait.
    float counter = 0;
    if (auto* video = videoPlayerMovie.Get()) {
        video->Play();
        if (video->clip()) counter = video->clip()->length();
    }
    auto videoOver = [&] {
        // Each call takes off one frame's time, so the countdown matches the clip only when the
        // predicate is polled once a frame. Running out and SkipVideo end in the same flag.
        counter -= world().time().deltaTime;
        if (counter <= 0) skipVideo = true;
        return skipVideo;
    };
    co_await engine::WaitUntil(videoOver);
    if (auto* video = videoPlayerMovie.Get()) video->Stop();
    if (BossBase* walker = bossRef.Get()) walker->gameObject().SetActive(false);
    // The canvas is still opaque and blocking input when the level ends; it is cleared only
    // afterwards.
    EndLevel();
    if (auto* canvas = canvasGroupMovie.Get()) {
        canvas->SetAlpha(0);
        canvas->SetInteractable(false);
        canvas->SetBlocksRaycasts(false);
    }
}

}  // namespace DefaultNamespace
