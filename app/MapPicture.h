#pragma once

#include <string>

#include "app/CommandLine.h"
#include "engine/render/DrawList.h"


namespace engine {
class World;
}

namespace app {

// `pocketbrawl map`: a whole scene seen from straight above, for people who author levels. Drawn
// things in their colours, collision geometry without a renderer in grey, trigger volumes in
// translucent blue, and discs marking what matters: the player's start (blue), enemy spawn points
// (red), pickups (health green, ammunition yellow, grenades orange, coins gold), and the arena's
// edge (the ground's outline, white).
class MapPicture {
public:
    // The picture's content for a loaded world, with the view that frames it at `aspect`
    // (width over height) and that aspect.
    static engine::DrawList Collect(engine::World& world, engine::SceneView& view, float& aspect);
    // Loads the scene, draws it offscreen and writes the PNG; false with `error` naming the scene or
    // the file.
    static bool Write(const MapOptions& options, std::string& error);
};

}  // namespace app
