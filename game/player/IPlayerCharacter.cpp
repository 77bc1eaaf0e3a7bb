/*
 * Looks up the registered player character on behalf of one world.
 */
#include "game/player/IPlayerCharacter.h"

#include "engine/core/GameObject.h"
#include "game/core/ServiceLocator.h"

namespace DefaultNamespace {

IPlayerCharacter* IPlayerCharacter::In(const engine::World& world) {
    IPlayerCharacter* character = ServiceLocator::GetService<IPlayerCharacter>();
    if (!character) return nullptr;
    engine::GameObject& object = character->CharacterObject();
    // The registry lookup takes no world, so a character from another one is filtered out here.
    return &object.world() == &world && object.activeInHierarchy() ? character : nullptr;
}

}  // namespace DefaultNamespace
