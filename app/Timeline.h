#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
namespace DefaultNamespace {
class Health;
class PlayerData;
class TargetSelection;
}  // namespace DefaultNamespace

namespace app {

// The lines of a headless run: one per notable change, prefixed by the simulated time. It looks
// at the world after each frame (health of every fighter, the player's ammunition and grenades,
// scene changes) and listens to target changes.
class Timeline {
public:
    using Sink = std::function<void(const std::string&)>;
    Timeline(engine::World& world, Sink sink);
    void AfterFrame();
    int lines() const { return lines_; }

private:
    struct Fighter {
        engine::Ref<DefaultNamespace::Health> health;
        std::string name;
        float life = 0;
        bool dead = false;
    };
    void Say(const std::string& text);
    void Discover();
    void WatchPlayer();

    engine::World& world_;
    Sink sink_;
    int lines_ = 0;
    std::unordered_map<uint64_t, Fighter> fighters_;
    std::vector<uint64_t> order_;
    std::string scene_;
    engine::Ref<DefaultNamespace::TargetSelection> targeting_;
    std::shared_ptr<DefaultNamespace::PlayerData> playerData_;
    int bullets_ = -1;
    int grenades_ = -1;
};

}  // namespace app
