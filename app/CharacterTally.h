#pragma once

#include <optional>

#include "engine/core/Ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

// What a run did to the character, for the summary line: the damage it took (across every scene
// and every character the run had), its health at the end, and the coins the level's counter shows.
// It looks after each frame; a run without a character has nothing to tell.
class CharacterTally {
public:
    explicit CharacterTally(engine::World& world) : world_(world) {}

    void AfterFrame();

    bool sawCharacter() const { return seen_; }
    float damageTaken() const { return damage_; }
    float health() const { return health_; }
    std::optional<int> coins() const { return coins_; }

private:
    engine::World& world_;
    engine::Ref<engine::GameObject> character_;
    bool seen_ = false;
    float last_ = 0;
    float damage_ = 0;
    float health_ = 0;
    std::optional<int> coins_;
};

}  // namespace app
