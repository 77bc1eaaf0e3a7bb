#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
namespace DefaultNamespace {
class BossArea;
class BossBase;
class BossBattle;
}  // namespace DefaultNamespace

namespace app {

// The timeline's lines about boss fights, from a look after each frame: the arena entered and the
// gate closed, the cinematic (its figure and length, and the figure running off) or the plain
// pause, the fight opening, each heal starting and stopping, each reinforcement sent in and the
// battle ending the level.
class BossTimeline {
public:
    using Say = std::function<void(const std::string&)>;
    BossTimeline(engine::World& world, Say say) : world_(world), say_(std::move(say)) {}
    void AfterFrame();

private:
    struct Area {
        engine::Ref<DefaultNamespace::BossArea> area;
        engine::Ref<engine::GameObject> figure;  // the cinematic's figure, once it plays
        bool started = false, figureSeen = false, finished = false;
    };
    struct Boss {
        engine::Ref<DefaultNamespace::BossBase> boss;
        bool healing = false;
    };
    struct Battle {
        engine::Ref<DefaultNamespace::BossBattle> battle;
        std::unordered_set<uint64_t> told;  // the reinforcements already told
        bool finished = false;
    };
    void WatchAreas();
    void WatchBosses();
    void WatchBattles();

    engine::World& world_;
    Say say_;
    std::unordered_map<uint64_t, Area> areas_;
    std::unordered_map<uint64_t, Boss> bosses_;
    std::unordered_map<uint64_t, Battle> battles_;
};

}  // namespace app
