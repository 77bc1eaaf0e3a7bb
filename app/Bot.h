#pragma once

#include <map>
#include <set>
#include <string>

#include "app/InputRecording.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

// An input source that plays like a person holding the phone. It looks only at what the screen
// shows: the fighters, pickups and grenades in flight near the character, the character's own
// health, bullets and grenades, the weapon in hand and the highlighted target. It answers with the
// stick and the on-screen buttons ("Fire", "Grenade", "Roll", "WeaponRight"), one frame at a time.
//
// How it plays: it walks at the nearest enemy and holds fire once that enemy is highlighted; it
// backs off from knife fighters before they can reach it and turns to shoot when it has room; it
// rolls away from an enemy grenade about to go off; it takes the rifle while it has bullets and the
// bat when they run out; it fetches health when low and ammunition when short; with nobody in
// sight it walks on and turns where it gets stuck.
class Bot {
public:
    struct Settings {
        float sight = 25;            // how far from the character the screen shows things
        float lowHealth = 0.45f;     // fraction of full health under which it fetches health
        float knifeTooClose = 3.3f;  // backs off from a knife fighter nearer than this...
        float knifeRoomy = 7.5f;     // ...until it is this far, then turns to shoot
        float gunRange = 9.0f;       // shoots gunmen from this near
        float grenadierRange = 5.0f; // closes in under a grenadier's throw
        float batRange = 2.2f;       // swings from this near
        float grenadeDanger = 1.0f;  // runs from an enemy grenade within its blast radius plus this
    };

    explicit Bot(engine::World& world) : world_(world) {}
    Bot(engine::World& world, Settings settings) : world_(world), settings_(settings) {}

    // The input for the coming frame.
    InputFrame Decide();

    const std::string& intent() const { return intent_; }  // what it is doing, for a reader of logs

private:
    void Stick(InputFrame& frame, const engine::Vector3& worldDirection, float push = 1.0f) const;
    // Walks toward `direction`, turned aside from walls and crates it can see ahead, and from spots
    // where it has stopped getting anywhere.
    void Walk(InputFrame& frame, engine::Vector3 direction);
    bool Open(const engine::Vector3& direction, float distance) const;
    void Tap(InputFrame& frame, const std::string& button, float cooldown);
    bool Unstick(engine::Vector3& direction);

    engine::World& world_;
    Settings settings_;
    std::string intent_;
    engine::Ref<engine::GameObject> player_;
    std::map<std::string, double> lastTap_;  // button -> time of its last tap
    std::set<std::string> tapped_;            // buttons tapped last frame, let go this frame
    bool backingOff_ = false;                 // from a knife fighter, until there is room
    engine::Vector3 wander_{0, 0, 1};         // heading with nobody in sight
    engine::Vector3 lastPlace_{0, 0, 0};
    double lastProgress_ = 0;                 // when the character last got anywhere
    double lastCheck_ = 0;
    int sidestep_ = 0;                        // frames left of a sidestep round an obstacle
    int dodging_ = 0;                         // frames spent running from the current grenade
    engine::Vector3 sidestepDirection_{0, 0, 0};
};

}  // namespace app
