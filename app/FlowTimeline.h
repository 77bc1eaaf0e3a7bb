#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class World;
}
namespace Save {
class SaveGame;
}

namespace app {

// The timeline's lines about the game's flow, from a look after each frame: the loading screen
// starting and finishing, the victory, defeat and pause panels showing and hiding, time stopping
// and going on, every value the save state writes (key and value), and each level selection as it
// opens: "levels: 1 open 5/12, 2 open 0/15, 3 locked 0/16, ...".
class FlowTimeline {
public:
    using Say = std::function<void(const std::string&)>;
    FlowTimeline(engine::World& world, Say say) : world_(world), say_(std::move(say)) {}
    void AfterFrame();

private:
    struct Saved {
        float brightness = 0, sound = 0;
        int lastLevelCleared = 0;
        std::vector<std::pair<int, int>> coins;
    };
    void WatchSaves();
    void WatchPanel(const char* what, bool shown, bool& was);
    void WatchLevelSelections();

    engine::World& world_;
    Say say_;
    engine::Ref<Save::SaveGame> saveGame_;
    Saved saved_;
    bool loading_ = false;
    bool paused_ = false;
    bool victory_ = false;
    bool defeat_ = false;
    bool pausePanel_ = false;
    std::set<uint64_t> selectionsTold_;
};

}  // namespace app
