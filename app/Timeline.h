#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/BossTimeline.h"
#include "app/FlowTimeline.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
namespace DefaultNamespace {
class Health;
class PlayerData;
class TargetSelection;
class WeaponSelection;
}  // namespace DefaultNamespace

namespace app {

// The lines of a headless run: one per notable change, prefixed by the simulated time. It listens
// to the fighters' damage (with what dealt it), the character's target and weapon changes, and
// after each frame looks for deaths, heals, removals, drops and pickups, thrown and exploded
// grenades, ammunition changes and scene loads, the dog's visits (shows up, called, leaves), the
// chicken chase (catches, misses, deliveries, new chickens, the result), (FlowTimeline) the
// loading screen, the panels, pause and saves, and (BossTimeline) the boss arenas, heals and
// battles.
class Timeline {
public:
    using Sink = std::function<void(const std::string&)>;
    Timeline(engine::World& world, Sink sink);
    void AfterFrame();
    int lines() const { return lines_; }
    // A line from outside the world's own changes (the bot pressing a button).
    void Note(const std::string& text) { Say(text); }

    // How a line names a damage causer: a weapon by its holder and itself ("Player's Pistola").
    static std::string CauserName(const engine::GameObject* causer);

private:
    struct Fighter {
        engine::Ref<DefaultNamespace::Health> health;
        std::string name;
        float life = 0;
        bool dead = false;
    };
    struct Watched {  // a pickup or a grenade, known by its name and last place
        engine::Ref<engine::GameObject> object;
        std::string name;
        std::string place;
    };
    void Say(const std::string& text);
    void DiscoverFighters();
    void WatchFighters();
    void WatchPlayer();
    template <class T, class Appeared, class Gone>
    void Watch(std::unordered_map<uint64_t, Watched>& known, Appeared appeared, Gone gone);
    void WatchPickups();
    void WatchGrenades();
    void WatchChase();
    void WatchDog();

    engine::World& world_;
    Sink sink_;
    int lines_ = 0;
    bool started_ = false;  // pickups present at the first look were placed, not dropped
    std::unordered_map<uint64_t, Fighter> fighters_;
    std::vector<uint64_t> order_;
    std::unordered_map<uint64_t, Watched> pickups_;
    std::unordered_map<uint64_t, Watched> grenades_;
    std::string scene_;
    engine::Ref<DefaultNamespace::TargetSelection> targeting_;
    engine::Ref<DefaultNamespace::WeaponSelection> weapons_;
    std::shared_ptr<DefaultNamespace::PlayerData> playerData_;
    int bullets_ = -1;
    int grenadeCount_ = -1;
    engine::Ref<engine::GameObject> farmer_;  // the chase's farmer and coop, once listened to
    engine::Ref<engine::GameObject> coop_;
    engine::Ref<engine::GameObject> dog_;  // the companion dog, once listened to, and its last phase
    int dogPhase_ = 0;
    FlowTimeline flow_;
    BossTimeline bosses_;
};

}  // namespace app
