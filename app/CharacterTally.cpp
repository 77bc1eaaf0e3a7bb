#include "app/CharacterTally.h"

#include "engine/core/World.h"
#include "game/combat/Health.h"
#include "game/flow/CaratulaBTC.h"
#include "game/player/IPlayerCharacter.h"

namespace app {

void CharacterTally::AfterFrame() {
    if (auto* counter = world_.FindFirstObjectOfType<DefaultNamespace::CaratulaBTC>()) coins_ = counter->btcs;
    auto* character = DefaultNamespace::IPlayerCharacter::In(world_);
    DefaultNamespace::Health* health = character ? character->CharacterHealth() : nullptr;
    if (!health) return;
    engine::GameObject* object = &character->CharacterObject();
    // A new character (a retry, the next level) starts from its own health: only what it loses counts.
    if (!seen_ || character_.Get() != object) {
        character_ = engine::Ref<engine::GameObject>(object);
        last_ = health->life;
        seen_ = true;
    }
    if (health->life < last_) damage_ += last_ - health->life;
    last_ = health->life;
    health_ = health->life;
}

}  // namespace app
