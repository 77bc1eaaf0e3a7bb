#include "app/Outcome.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/Health.h"
#include "game/player/IPlayerCharacter.h"

namespace app {

Outcome::Outcome(engine::World& world) : world_(world) {
    if (auto* scenes = world.FindSystem<engine::SceneManager>()) scene_ = scenes->activeSceneName();
}

std::optional<std::string> Outcome::Check() {
    if (auto* scenes = world_.FindSystem<engine::SceneManager>(); scenes && scenes->activeSceneName() != scene_)
        return "left";
    auto* character = DefaultNamespace::IPlayerCharacter::In(world_);
    auto* life = character ? character->CharacterHealth() : nullptr;
    if (life && life->IsDead()) return "lost";
    int alive = 0;
    for (engine::GameObject* o : world_.FindGameObjectsWithTag("Enemy")) {
        auto* h = o->GetComponent<DefaultNamespace::Health>();
        if (!h) continue;
        sawEnemy_ = true;
        if (!h->IsDead()) ++alive;
    }
    if (sawEnemy_ && alive == 0 && life) return "won";
    return std::nullopt;
}

}  // namespace app
