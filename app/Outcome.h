#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class World;
}
namespace DefaultNamespace {
class Health;
}

namespace app {

// Decides how a headless run ended, looking after each frame: "lost" when the character dies;
// "won" in a story level when its victory panel shows, and in a scene without a level ending (a
// test arena) when every enemy that was in it is dead and the character lives. A run follows scene
// changes; the first decision holds for the rest of the run.
class Outcome {
public:
    explicit Outcome(engine::World& world);
    std::optional<std::string> Check();
    // The active scene is another than the one the run started in.
    bool leftFirstScene() const { return scene_ != firstScene_; }

private:
    engine::World& world_;
    std::string firstScene_;
    std::string scene_;
    std::optional<std::string> decided_;
    bool sawEnemy_ = false;
};

}  // namespace app
