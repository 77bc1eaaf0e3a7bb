#include "game/enemies/EnemiesDieArea.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/bosses/BossBase.h"

PB_REGISTER_COMPONENT(EnemiesDieArea)

void EnemiesDieArea::Describe(engine::Fields& f) { f.Method("KillAllEnemies", &EnemiesDieArea::KillAllEnemies); }

void EnemiesDieArea::Awake() { enemies_.clear(); }

std::string EnemiesDieArea::HandlerKey() const {
    return "EnemiesDieArea.Enemy_OnDeath#" + std::to_string(handle().index) + "." + std::to_string(handle().generation);
}

void EnemiesDieArea::Prune() {
    // An enemy that fled was destroyed without dying: it left no death to take it off the list.
    std::erase_if(enemies_, [](const engine::Ref<Enemies::Enemy>& e) { return e.IsNull(); });
}

void EnemiesDieArea::OnTriggerEnter(engine::Collider& other) {
    // Only an enemy on the collider's own object counts: detection spheres on children are passed over.
    Enemies::Enemy* enemy = other.gameObject().GetComponent<Enemies::Enemy>();
    if (!enemy) return;
    // The arena's boss may stand inside the zone; clearing the zone must never take the fight away.
    if (dynamic_cast<DefaultNamespace::BossBase*>(enemy)) return;
    Prune();
    const engine::Handle h = enemy->handle();
    if (std::any_of(enemies_.begin(), enemies_.end(), [&](auto& e) { return e.handle() == h; })) return;
    enemies_.emplace_back(enemy);
    enemy->OnDeath.Add(HandlerKey(), [this, h](auto&&...) { Enemy_OnDeath(h); }, this);
}

void EnemiesDieArea::Enemy_OnDeath(engine::Handle enemy) {
    auto it = std::find_if(enemies_.begin(), enemies_.end(), [&](auto& e) { return e.handle() == enemy; });
    if (it == enemies_.end()) return;
    if (Enemies::Enemy* e = it->Get()) e->OnDeath.Remove(HandlerKey());
    enemies_.erase(it);
}

void EnemiesDieArea::KillAllEnemies() {
    const std::string key = HandlerKey();
    for (auto& ref : enemies_) {
        Enemies::Enemy* enemy = ref.Get();
        if (!enemy) continue;  // already gone without dying
        enemy->OnDeath.Remove(key);
        world().Destroy(&enemy->gameObject());
    }
    enemies_.clear();
    gameObject().SetActive(false);
}

void EnemiesDieArea::OnDestroy() {
    const std::string key = HandlerKey();
    for (auto& ref : enemies_)
        if (Enemies::Enemy* enemy = ref.Get()) enemy->OnDeath.Remove(key);
    enemies_.clear();
}

