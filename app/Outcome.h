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

// Decides how a headless run ended: "lost" when the player dies, "won" when every enemy that was
// in the scene is dead and the player lives, "left" when another scene was loaded. The chicken chase
// is "won" or "lost" as its coop decides when the time is up.
class Outcome {
public:
    explicit Outcome(engine::World& world);
    std::optional<std::string> Check();

private:
    engine::World& world_;
    std::string scene_;
    bool sawEnemy_ = false;
};

}  // namespace app
