#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

// Adds to a loaded scene a spawner that keeps `enemies` of the scene's enemy prototypes alive
// inside a square of the given half side round the origin, sending replacements one to three
// seconds after deaths: the endless fight of the soak run and the crowds of the benchmark.
// Returns the spawner's object, or none when the scene has no enemy prototypes.
engine::GameObject* AddRespawningCrowd(engine::World& world, int enemies, float halfSide);

}  // namespace app
