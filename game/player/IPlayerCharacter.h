#pragma once

#include <memory>

#include "engine/math/MathTypes.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace DefaultNamespace {

class Health;
class PlayerData;

// The character the person plays, as the rest of the game sees it: enemies, pickups, the bot and
// the run's reports find it through the service registry instead of by its class. The story
// character registers on creation and leaves on destruction.
class IPlayerCharacter {
public:
    virtual ~IPlayerCharacter() = default;

    virtual engine::GameObject& CharacterObject() = 0;
    virtual Health* CharacterHealth() = 0;                            // none before it has one
    virtual const std::shared_ptr<PlayerData>& CharacterData() = 0;   // bullets, grenades; may be empty
    // The stick position (each part in -1..1, the larger at `push`) that walks the character along
    // `direction` as its camera shows it; zero without a camera or a direction.
    virtual engine::Vector2 StickAlong(const engine::Vector3& direction, float push) = 0;

    // The registered character if it belongs to `world` and is active there, else none: what a
    // look-up of the scene's character by type found before.
    static IPlayerCharacter* In(const engine::World& world);
};

}  // namespace DefaultNamespace
