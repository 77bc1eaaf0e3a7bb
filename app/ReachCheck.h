#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// Whether a level can be played through: every place the level sends the character or its enemies
// to (enemy spawners, the arena's spawn and closing-route points, the enemies' flight points,
// pickups, the arena's entrance) stands on the navigation mesh and can be walked to from where the
// character starts. Each finding names the place and what is wrong; none for a sound level, or for a
// scene without a character or a mesh.
class ReachCheck {
public:
    static std::vector<std::string> Unreachable(engine::World& world);

    // How far from the mesh (sideways) a place may stand, and how close a path must end to it.
    static constexpr float kOnMesh = 1.5f;
    static constexpr float kArrival = 1.0f;
};

}  // namespace app
