#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputRecording.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {
class World;
class GameObject;
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace DefaultNamespace {
class GrenadeWeapon;
class WeaponBase;
}  // namespace DefaultNamespace

class AmmoPickup;
class BTCPickup;
class HealthPickup;

namespace DefaultNamespace {
class IPlayerCharacter;
}
namespace BonusLevel {
class ChickenBL;
class PlayerBL;
}  // namespace BonusLevel

namespace app {

// An input source that plays like a person holding the phone. It looks only at what the screen
// shows: the fighters, pickups and grenades in flight near the character, the character's own
// health, bullets and grenades, the weapon in hand and the highlighted target. It answers with the
// stick and the on-screen buttons (InputDriver::kFire and the rest), one frame at a time.
//
// How it plays: it walks at the nearest enemy and holds fire once that enemy is highlighted; it
// backs off from knife fighters before they can reach it and turns to shoot when it has room; it
// rolls away from an enemy grenade about to go off; it takes the rifle while it has bullets and the
// bat when they run out; it fetches health when low and ammunition when short; with nobody in
// sight it walks on and turns where it gets stuck.
//
// Each frame it looks at the screen once (Look), then asks its rules in order (kRules in Bot.cpp).
// A rule is one member function named for what it does; it either acts and returns the intent it
// reports, which ends the frame's decision, or returns std::nullopt to let the next rule decide
// (having perhaps added to the frame: a weapon change, the fire button). A new habit is one rule
// function and one line in the list, plus a field of Screen if it needs something the screen shows
// that no rule has looked at yet.
class Bot {
public:
    struct Settings {
        // What the screen shows.
        float sight = 25;             // how far from the character the screen shows things
        // Health and ammunition.
        float lowHealth = 0.45f;      // fraction of full health under which it fetches health
        int fewBullets = 30;          // with nobody in sight, fetches ammunition when under this
        // Fighting.
        float knifeTooClose = 3.3f;   // backs off from a knife fighter nearer than this...
        float knifeRoomy = 7.5f;      // ...until it is this far, then turns to shoot
        float knifeApproach = 2.0f;   // walks at a knife fighter until knifeRoomy plus this
        float gunRange = 9.0f;        // shoots gunmen from this near
        float grenadierRange = 5.0f;  // closes in under a grenadier's throw
        float batRange = 2.2f;        // swings from this near
        float batReach = 2.8f;        // holds fire on a highlighted enemy this near with the bat...
        float gunReach = 12.0f;       // ...and this near with a gun
        float aimPush = 0.2f;         // how far the stick goes to turn toward a target...
        float knifeAimPush = 0.1f;    // ...and to turn toward a knife fighter, met standing
        float throwNearest = 5.5f;    // throws a grenade at a grenadier standing farther than this...
        float throwFarthest = 8.0f;   // ...and nearer than this
        float grenadeDanger = 1.0f;   // runs from an enemy grenade within its blast radius plus this
        // Taps: the least time between two taps of one button, in seconds.
        float weaponTapEvery = 0.5f;
        float rollTapEvery = 1.8f;
        float grenadeTapEvery = 4.0f;
        // Walking.
        float lookAhead = 2.5f;       // how far ahead the way must be clear of scenery
        float kneeHeight = 0.4f;      // the heights it looks ahead at
        float chestHeight = 1.2f;
        float turnStep = 30;          // degrees: a blocked way tries turns of one step, then two...
        float widestTurn = 120;       // ...either way, up to this
        float wanderTurn = 100;       // degrees the heading turns where it is blocked with nobody in sight
        float progressEvery = 0.5f;   // seconds between looks at how far the character has got
        float progressDistance = 0.5f;  // metres between two looks that count as getting somewhere
        float stuckAfter = 1.0f;      // seconds of walking without getting anywhere before a sidestep
        int sidestepFrames = 30;      // how long a sidestep lasts
        float sidestepLean = 0.3f;    // how far a sidestep leans back from the way it was going
        // The chicken chase.
        float chickenSight = 50;      // the farm is small: the screen shows its chickens from afar
        float catchReach = 1.1f;      // presses catch with a loose chicken this near
        float chaseGiveUp = 10.0f;    // seconds after which it leaves a chicken it cannot catch...
        float chaseForget = 6.0f;     // ...for this long
        float dogCallEvery = 1.0f;    // the least time between two taps of the dog's call
    };

    explicit Bot(engine::World& world) : world_(world) {}
    Bot(engine::World& world, Settings settings) : world_(world), settings_(settings) {}

    // The input for the coming frame.
    InputFrame Decide();

    // On-screen buttons to press, by object name, in order: each is tapped once it is reachable on
    // the screen (shown, interactable and not covered, by the loading screen for instance).
    void SetPresses(std::vector<std::string> names) { presses_ = std::move(names); pressed_ = 0; }
    bool hasPresses() const { return !presses_.empty(); }
    bool pressesDone() const { return pressed_ >= presses_.size(); }
    size_t pressesMade() const { return pressed_; }

    const std::string& intent() const { return intent_; }  // what it is doing, for a reader of logs

private:
    // What the screen shows this frame, gathered once before the rules look at it. The character's
    // part is empty when there is no live character.
    struct Screen {
        DefaultNamespace::IPlayerCharacter* character = nullptr;
        engine::Vector3 me{0, 0, 0};
        engine::Vector3 facing{0, 0, 1};
        float life = 0;
        float fullLife = 1;
        int bullets = 0;
        int grenades = 0;
        DefaultNamespace::WeaponBase* inHand = nullptr;
        bool holdingBat = false;
        const engine::GameObject* highlighted = nullptr;  // the target the screen marks
        // The nearest enemy grenade in flight, and how far.
        DefaultNamespace::GrenadeWeapon* grenade = nullptr;
        float grenadeDistance = 0;
        // The nearest live enemy, how far, what it fights with and whether it is the one marked.
        engine::GameObject* foe = nullptr;
        float foeDistance = 0;
        bool foeHasKnife = false;
        bool foeIsGrenadier = false;
        bool aimed = false;
        // The nearest enemy is a boss that is healing (it takes no damage meanwhile); then the
        // nearest other live enemy, and how far.
        bool foeIsHealingBoss = false;
        engine::GameObject* reinforcement = nullptr;
        float reinforcementDistance = 0;
        // The way into a boss's arena that is still to be entered, if the level has one.
        const engine::Transform* arenaEntrance = nullptr;
        // The nearest pickups.
        HealthPickup* healthPickup = nullptr;
        AmmoPickup* ammoPickup = nullptr;
        BTCPickup* coin = nullptr;
        // What blocks the way: solid scenery.
        engine::PhysicsWorld* physics = nullptr;
        engine::LayerMask scenery = engine::LayerMask::Everything();
        // The dog's call button is lit.
        bool dogCallLit = false;
        // The chicken chase: the farmer, held or free, with a chicken in his arms or not, the
        // nearest loose chicken and the coop's door.
        BonusLevel::PlayerBL* farmer = nullptr;
        const engine::Transform* farmerCamera = nullptr;  // the rig his stick is relative to
        bool farmerHeld = false;
        bool carrying = false;
        BonusLevel::ChickenBL* chicken = nullptr;
        float chickenDistance = 0;
        engine::Vector3 coop{0, 0, 0};
    };
    using Rule = std::optional<std::string_view> (Bot::*)(const Screen&, InputFrame&);
    static const Rule kRules[];

    Screen Look() const;
    void Follow(const Screen& screen);

    // The rules, in the order they are asked.
    std::optional<std::string_view> PressTheNextButton(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> WaitWhileTheFarmerIsHeld(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> CarryTheChickenToTheCoop(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> CatchTheChickenInReach(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> ChaseTheNearestChicken(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> CallTheDog(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> WaitForACharacter(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> TakeTheWeaponForTheAmmunition(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> DodgeAGrenade(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> TurnOnTheReinforcements(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> HoldFireOnTheTarget(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> FetchHealth(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> FetchAmmunition(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> FetchACoin(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> HeadForTheArena(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> LookForEnemies(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> CloseInWithTheBat(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> SwingTheBat(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> BackOffFromAKnife(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> ThrowAGrenade(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> CloseIn(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> TakeAim(const Screen& s, InputFrame& frame);
    std::optional<std::string_view> Shoot(const Screen& s, InputFrame& frame);

    // What the rules do with the thumbs.
    void Stick(const Screen& s, InputFrame& frame, const engine::Vector3& worldDirection, float push = 1.0f) const;
    // Walks toward `direction`, turned aside from walls and crates it can see ahead, and from spots
    // where it has stopped getting anywhere.
    void Walk(const Screen& s, InputFrame& frame, engine::Vector3 direction);
    bool Open(const Screen& s, const engine::Vector3& direction, float distance) const;
    bool InReach(const Screen& s, const engine::Vector3& place) const;
    void Tap(InputFrame& frame, const std::string& button, float cooldown);
    bool Unstick(const Screen& s, engine::Vector3& direction);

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
    uint64_t lastWalkFrame_ = 0;              // the frame it last walked in
    int sidestep_ = 0;                        // frames left of a sidestep round an obstacle
    int dodging_ = 0;                         // frames spent running from the current grenade
    engine::Vector3 sidestepDirection_{0, 0, 0};
    engine::Ref<engine::GameObject> chased_;  // the chicken it is after, and since when
    double chasedSince_ = 0;
    std::map<uint64_t, double> leftAlone_;    // chickens it gave up on -> until when
    std::vector<std::string> presses_;
    size_t pressed_ = 0;
    std::string pressIntent_;
};

}  // namespace app
