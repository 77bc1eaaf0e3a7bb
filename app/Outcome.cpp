/*
 * Reads the loaded scene after a frame and settles how the run ended. The active scene is followed
 * first, then a decision already made is returned, and only then are the character, the victory
 * panels or the enemies looked at. A dead character is tested before a win, so dying in the frame
 * of the last kill is a loss.
 */
#include "app/Outcome.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/Health.h"
#include "game/flow/CanvasWin.h"
#include "game/flow/GameEnding.h"
#include "game/player/IPlayerCharacter.h"

namespace app {

Outcome::Outcome(engine::World& world) : world_(world) {
    if (auto* scenes = world.FindSystem<engine::SceneManager>()) firstScene_ = scene_ = scenes->activeSceneName();
}

std::optional<std::string> Outcome::Check() {
    if (auto* scenes = world_.FindSystem<engine::SceneManager>(); scenes && scenes->activeSceneName() != scene_) {
        scene_ = scenes->activeSceneName();
        sawEnemy_ = false;  // the enemies of a scene count in that scene only
    }
    if (decided_) return decided_;
    auto* character = DefaultNamespace::IPlayerCharacter::In(world_);
    auto* life = character ? character->CharacterHealth() : nullptr;
    if (life && life->IsDead()) return decided_ = "lost";
    if (world_.FindFirstObjectOfType<DefaultNamespace::GameEnding>(true)) {
        for (auto* panel : world_.FindObjectsOfType<DefaultNamespace::CanvasWin>())
            if (panel->isShown()) return decided_ = "won";
        return std::nullopt;
    }
    int alive = 0;
    for (engine::GameObject* o : world_.FindGameObjectsWithTag("Enemy")) {
        auto* h = o->GetComponent<DefaultNamespace::Health>();
        if (!h) continue;
        sawEnemy_ = true;
        if (!h->IsDead()) ++alive;
    }
    // sawEnemy_ keeps a scene without enemies from being won on the first frame, and still counts
    // once the dead ones have been removed.
    if (sawEnemy_ && alive == 0 && life) return decided_ = "won";
    return std::nullopt;
}

}  // namespace app
